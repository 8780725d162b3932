#include "plant/Login.h"

#include <charconv>
#include <optional>
#include <span>
#include <vector>

#include "core/TextCodec.h"
#include "plant/JournalSetup.h"
#include "platform/FileIo.h"

namespace kalvent {

namespace {

// Enough for any pass-code file that can be right; a longer one reads as damaged anyway.
constexpr std::size_t kPassCodeFileReadLimit = 8 * 1024;
constexpr std::size_t kFailureFileReadLimit = 32;
constexpr long long kMillisPerSecond = 1000;

// The pass-code file's bytes now; nullopt when there is no file.
std::optional<std::string> PassCodeFileText(const Context& ctx) {
    std::vector<std::byte> bytes;
    if (ReadFilePrefix(ctx.paths.PassCodeFile(), kPassCodeFileReadLimit, bytes) == ReadStatus::Missing)
        return std::nullopt;
    return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

// Codes set with kalventctl while the program runs, above all the repair of a damaged file, count
// from the next login on. A file that vanished meanwhile leaves the codes as they are: only a
// start creates one.
void ReadChangedPassCodes(Context& ctx) {
    const auto text = PassCodeFileText(ctx);
    if (!text || *text == ctx.passCodeFileText)
        return;
    std::string problem;
    ctx.passCodes = LoadPassCodes(ctx.paths.PassCodeFile(), &problem);
    ctx.passCodeFileText = *text;
}

void SaveFailures(Context& ctx) {
    const std::string text = std::to_string(ctx.loginDelay.Failures()) + "\n";
    std::string error;
    // A count that cannot be written only means a restart would wait less; the login goes on.
    WriteFileDurably(ctx.paths.LoginFailuresFile(), std::as_bytes(std::span(text.data(), text.size())),
                     &error);
}

int StoredFailures(const Context& ctx) {
    std::vector<std::byte> bytes;
    if (ReadFilePrefix(ctx.paths.LoginFailuresFile(), kFailureFileReadLimit, bytes) != ReadStatus::Ok)
        return 0;
    const char* first = reinterpret_cast<const char*>(bytes.data());
    int failures = 0;
    std::from_chars(first, first + bytes.size(), failures);
    return failures;
}

long long WholeSecondsUp(long long millis) {
    return (millis + kMillisPerSecond - 1) / kMillisPerSecond;
}

}  // namespace

void TakeUpLoginState(Context& ctx) {
    ctx.passCodeFileText = PassCodeFileText(ctx).value_or(std::string());
    ctx.loginDelay.Restore(StoredFailures(ctx), ctx.clock.SteadyMillis());
}

long long LoginWaitMillis(const Context& ctx) {
    return ctx.loginDelay.WaitMillis(ctx.clock.SteadyMillis());
}

LoginOutcome Login(Context& ctx, std::u16string_view code) {
    const long long now = ctx.clock.SteadyMillis();
    if (ctx.loginDelay.WaitMillis(now) > 0)
        return LoginOutcome::TooEarly;
    ReadChangedPassCodes(ctx);
    const std::string before = UserLevel(ctx);
    const int level = ctx.passCodes.CheckPassCode(code);
    ctx.linkControl.userLevel = static_cast<std::uint8_t>(level);
    // The code itself never goes into the journal, not even a refused one.
    if (level > 0) {
        if (ctx.loginDelay.Failures() > 0) {
            ctx.loginDelay.Succeeded();
            SaveFailures(ctx);
        }
        Note(ctx, JournalEvent("login", 0, UserLevel(ctx)).Set("old", before).Set("new", UserLevel(ctx)));
        return LoginOutcome::LoggedIn;
    }
    JournalEvent refused("login refused", 0, UserLevel(ctx));
    refused.Set("old", before);
    if (ctx.passCodes.FileDamaged()) {
        // No code can be right, so there is nothing to guess and nothing to slow down.
        refused.Set("outcome", "pass-code file damaged");
    } else if (!code.empty()) {
        // An empty field matches no code (none can be empty): it is a logout, not a guess.
        ctx.loginDelay.Failed(now);
        SaveFailures(ctx);
        refused.Set("failures", ctx.loginDelay.Failures())
            .Set("wait", WholeSecondsUp(ctx.loginDelay.WaitMillis(now)));
    }
    Note(ctx, std::move(refused));
    return LoginOutcome::Refused;
}

void Logout(Context& ctx) {
    const std::string before = UserLevel(ctx);
    ctx.linkControl.userLevel = 0;
    Note(ctx, JournalEvent("logout", 0, before).Set("old", before).Set("new", UserLevel(ctx)));
}

std::u16string LoginNotice(const Context& ctx) {
    std::string notice;
    if (ctx.passCodes.FileDamaged())
        notice = std::string("PassCodes.dat is damaged: ") + kDamagedPassCodesHelp + ".";
    if (const long long wait = LoginWaitMillis(ctx); wait > 0) {
        if (!notice.empty())
            notice += "\n";
        notice += "Wrong code: the next code is taken in " + std::to_string(WholeSecondsUp(wait)) + " s.";
    }
    return FromUtf8(notice);
}

}  // namespace kalvent
