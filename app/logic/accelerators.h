// The ten keyboard accelerators, consulted before any other key handling.
#pragma once

enum AcceleratorModifier : unsigned { ACCEL_SHIFT = 1, ACCEL_CTRL = 2, ACCEL_ALT = 4 };

struct Accelerator {
    unsigned modifiers;  // AcceleratorModifier bits
    int key;             // 'A'..'Z', or a function key as ACCEL_F1 + n - 1
    int command;
};

constexpr int ACCEL_F1 = 0x70;  // the virtual-key code of F1; F5 is ACCEL_F1 + 4
constexpr int ACCELERATOR_COUNT = 10;

extern const Accelerator ACCELERATORS[ACCELERATOR_COUNT];
