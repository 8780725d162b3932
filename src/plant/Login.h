#pragma once

#include <string>
#include <string_view>

#include "plant/Context.h"

namespace kalvent {

enum class LoginOutcome {
    LoggedIn,
    Refused,   // a wrong or empty code: level 0
    TooEarly,  // within the wait after wrong codes: the code was not even compared
};

// The login: userLevel becomes the level of the code entered (0 when it matches none). Wrong codes
// make the next one wait (LoginDelay); a code entered before the wait is over is not taken and
// leaves everything as it was. Codes changed in the file since they were read are read again
// first. Every outcome but TooEarly is journalled, never with the code.
LoginOutcome Login(Context& ctx, std::u16string_view code);
void Logout(Context& ctx);

// After the pass codes were loaded at start: remembers the file they came from and takes up the
// count of wrong codes that the last run left.
void TakeUpLoginState(Context& ctx);

// Milliseconds until the login takes a code again.
long long LoginWaitMillis(const Context& ctx);

// The note beside the login: that the pass-code file is damaged and how to repair it, and how
// long the login still waits after wrong codes; empty when there is nothing to say.
std::u16string LoginNotice(const Context& ctx);

}  // namespace kalvent
