// The machine the menus are built for, read from the speed test's own
// queries, so the Threads and Method submenus offer exactly what a run
// here can use.
#include "app/logic/menu_tree.h"
#include "speedtest/core_table.h"
#include "speedtest/method_choice.h"

MenuMachine menu_machine_here() {
    MenuMachine machine;
    machine.logical_threads = logical_thread_count();
    machine.physical_cores = core_count();
    for (int method = 0; method < METHOD_COUNT; ++method)
        machine.method_available[method] = method_available(method);
    machine.fastest_method = fastest_method(0);
    return machine;
}
