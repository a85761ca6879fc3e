// What the C library lacks in a page. A page starts no processes: links open
// through the launcher the browser entry point gives the device services
// (window.open), so the desktop's spawn of the system's handler only fails.
#include <cerrno>
#include <spawn.h>

extern "C" int posix_spawnp(pid_t*, const char*, const posix_spawn_file_actions_t*, const posix_spawnattr_t*,
                            char* const[], char* const[])
{
    return ENOSYS;
}
