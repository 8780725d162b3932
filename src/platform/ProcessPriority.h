#pragma once

namespace kalvent {

// Asks for a higher scheduling priority for the whole process, as a plant PC gives its
// supervisory program. Returns false when the system does not allow it for this user; the
// caller then simply runs at normal priority.
bool RaiseProcessPriority();

}  // namespace kalvent
