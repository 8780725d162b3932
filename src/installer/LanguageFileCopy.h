#pragma once

#include <QString>

namespace setup {

// Places `source` as `target`: the bytes unchanged, written to a temporary file beside the target,
// synced to disk and renamed over it, so a cut power never leaves half a language file for the
// application to read. Only a regular file that lies (after following links) inside `sourceRoot`
// is copied. Returns an empty string when copied, otherwise why nothing was copied; the target
// is then untouched.
QString CopyLanguageFile(const QString& sourceRoot, const QString& source, const QString& target);

}  // namespace setup
