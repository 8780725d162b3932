#include "journal/KeyFile.h"

#include <sodium.h>

#include <cstddef>
#include <system_error>
#include <vector>

#include "platform/AppendFile.h"
#include "platform/FileIo.h"
#include "platform/Utf8Path.h"

namespace kalvent {

namespace fs = std::filesystem;

fs::path KeyFilePath(const fs::path& cfgFolder) {
    return cfgFolder / "journal.key";
}

KeyStatus LoadKey(const fs::path& file, HashKey& key) {
    std::vector<std::byte> bytes;
    const ReadStatus status = ReadFilePrefix(file, key.size() + 1, bytes);
    if (status == ReadStatus::Missing)
        return KeyStatus::Missing;
    if (status != ReadStatus::Ok || bytes.size() != key.size())
        return KeyStatus::Damaged;
    for (std::size_t k = 0; k < key.size(); ++k)
        key[k] = static_cast<unsigned char>(bytes[k]);
    sodium_memzero(bytes.data(), bytes.size());
    return KeyStatus::Ok;
}

bool LoadOrCreateKey(const fs::path& file, HashKey& key, std::string* error) {
    auto fail = [&](const char* why) {
        if (error)
            *error = why + (": " + PathToUtf8(file));
        return false;
    };
    KeyStatus status = LoadKey(file, key);
    if (status == KeyStatus::Ok)
        return true;
    if (status == KeyStatus::Damaged)
        return fail("the key file is damaged");
    if (sodium_init() < 0)
        return fail("no random source for a new key");
    MakeFolder(file.parent_path());

    ChainHash noise;
    randombytes_buf(noise.data(), noise.size());
    const fs::path temp = fs::path(file).concat("." + HexText(noise).substr(0, 12) + ".new");
    std::error_code ec;
    {
        AppendFile out;
        if (!out.Open(temp))
            return fail("cannot create the key file");
        fs::permissions(temp, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::replace, ec);
        HashKey fresh;
        randombytes_buf(fresh.data(), fresh.size());
        const bool written = !ec && out.Append({reinterpret_cast<const char*>(fresh.data()), fresh.size()});
        sodium_memzero(fresh.data(), fresh.size());
        if (!written) {
            out.Close();
            fs::remove(temp, ec);
            return fail("cannot write the key file");
        }
    }
    // Fails when another program made the key meanwhile; then its key is the one.
    fs::create_hard_link(temp, file, ec);
    fs::remove(temp, ec);
    return LoadKey(file, key) == KeyStatus::Ok || fail("cannot create the key file");
}

}  // namespace kalvent
