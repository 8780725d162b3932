#include "platform/ProcessPriority.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/resource.h>
#endif

namespace kalvent {

bool RaiseProcessPriority() {
#ifdef _WIN32
    return ::SetPriorityClass(::GetCurrentProcess(), HIGH_PRIORITY_CLASS) != 0;
#else
    // A negative nice value needs CAP_SYS_NICE; an ordinary user gets EACCES and keeps 0.
    return ::setpriority(PRIO_PROCESS, 0, -5) == 0;
#endif
}

}  // namespace kalvent
