// Who is at the keyboard and what the local clock says, for the stamp put
// on a changed note. One implementation in platform/win32, one in platform/posix.
#pragma once
#include <string>

// The user's domain and login name in UTF-8 (invalid characters replaced);
// empty when unknown or 128 characters or longer. Windows: the environment
// variables USERDOMAIN and USERNAME. POSIX: no domain; USERNAME, else USER.
std::string user_domain();
std::string user_login();
// The computer's name in UTF-8, empty when the system gives none. Windows:
// GetComputerNameW (at most 15 characters). POSIX: the host name.
std::string computer_name();

struct LocalDateTime {
    int year = 0;
    int month = 0;  // 1..12
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
};

// The local date and time now; false when the clock cannot be read.
bool local_date_time_now(LocalDateTime& now);
