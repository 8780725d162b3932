/*
 * Opens the file without following a link, then judges the handle it got and reads the content
 * through that same handle. Because type, owner and mode are asked of the open handle and not of
 * the name, a file put at the path in the meantime cannot pass the check in another's place.
 */
#include "platform/SecretFile.h"

#include <system_error>

#include "platform/FileIo.h"

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace kalvent {

namespace {

constexpr const char* kIsALink = "is a symbolic link; put the file itself in its place";

#ifndef _WIN32
// Mode 0640 masked with 0077 leaves 0040 and is refused; 0600 leaves 0 and passes.
constexpr mode_t kGroupAndOthers = 0077;
#endif

}  // namespace

bool IsSymbolicLink(const std::filesystem::path& path) {
    std::error_code ec;
    return std::filesystem::is_symlink(path, ec);
}

std::string OwnerOnlyProblem(NativeFile::Native file) {
#ifdef _WIN32
    return IsReparsePoint(file) ? kIsALink : "";
#else
    struct stat st {};
    if (::fstat(file, &st) != 0 || !S_ISREG(st.st_mode))
        return "is not a regular file";
    if (st.st_uid != ::geteuid())
        return "belongs to another user; only the user the program runs as may own it";
    if ((st.st_mode & kGroupAndOthers) != 0)
        return "may be read or changed by other users; allow only its owner to use it (chmod 600)";
    return {};
#endif
}

SecretRead ReadSecretFile(const std::filesystem::path& path, std::size_t maxBytes,
                          std::vector<std::byte>& out, std::string& problem) {
    // An empty phrase later means that the file passed, so text from an earlier call must not
    // remain.
    out.clear();
    problem.clear();
    InputFile file;
    const ReadStatus status = file.Open(path, LinkPolicy::Refuse);
    // The open itself refused the link; the name is looked at again only to say so.
    if (status != ReadStatus::Ok && IsSymbolicLink(path)) {
        problem = kIsALink;
        return SecretRead::Refused;
    }
    if (status == ReadStatus::Missing)
        return SecretRead::Missing;
    if (status == ReadStatus::Ok)
        problem = OwnerOnlyProblem(file.Native());
    if (!problem.empty())
        return SecretRead::Refused;
    // The status is tested first, so a file that did not open is never read.
    if (status != ReadStatus::Ok || !ReadUpTo(file, maxBytes, out)) {
        problem = "cannot be read";
        return SecretRead::Unreadable;
    }
    return SecretRead::Ok;
}

}  // namespace kalvent
