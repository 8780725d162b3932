#include "platform/OwnerOnlySecurity.h"

#ifdef _WIN32

// windows.h first: sddl.h relies on its declarations.
#include <windows.h>

#include <sddl.h>

#include <string>
#include <vector>

namespace kalvent {

namespace {

// The string form of the process user's SID ("S-1-5-21-..."), empty when it cannot be read.
std::wstring ProcessUserSid() {
    HANDLE token = nullptr;
    if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &token))
        return {};
    DWORD size = 0;
    ::GetTokenInformation(token, TokenUser, nullptr, 0, &size);
    std::vector<unsigned char> buffer(size);
    std::wstring text;
    if (size > 0 && ::GetTokenInformation(token, TokenUser, buffer.data(), size, &size)) {
        LPWSTR sid = nullptr;
        if (::ConvertSidToStringSidW(reinterpret_cast<TOKEN_USER*>(buffer.data())->User.Sid, &sid)) {
            text = sid;
            ::LocalFree(sid);
        }
    }
    ::CloseHandle(token);
    return text;
}

}  // namespace

static_assert(sizeof(SECURITY_ATTRIBUTES) <= 32, "the attributes fit their storage");

OwnerOnlySecurity::OwnerOnlySecurity() {
    const std::wstring sid = ProcessUserSid();
    if (sid.empty())
        return;
    // D:P = a protected list; one entry: full file access for that user.
    const std::wstring sddl = L"D:P(A;;FA;;;" + sid + L")";
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (!::ConvertStringSecurityDescriptorToSecurityDescriptorW(sddl.c_str(), SDDL_REVISION_1, &descriptor,
                                                                nullptr))
        return;
    descriptor_ = descriptor;
    auto* attributes = reinterpret_cast<SECURITY_ATTRIBUTES*>(attributes_);
    attributes->nLength = sizeof(SECURITY_ATTRIBUTES);
    attributes->lpSecurityDescriptor = descriptor;
    attributes->bInheritHandle = FALSE;
}

OwnerOnlySecurity::~OwnerOnlySecurity() {
    if (descriptor_)
        ::LocalFree(descriptor_);
}

void* OwnerOnlySecurity::Attributes() {
    return descriptor_ ? attributes_ : nullptr;
}

}  // namespace kalvent

#endif
