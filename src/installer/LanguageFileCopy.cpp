#include "installer/LanguageFileCopy.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace setup {

namespace {

bool Inside(const QString& root, const QString& path) {
    const QString rootPath = QFileInfo(root).canonicalFilePath();
    if (rootPath.isEmpty())
        return false;
    const QString relative = QDir(rootPath).relativeFilePath(path);
    return !relative.isEmpty() && !QDir::isAbsolutePath(relative) && relative != QLatin1String("..") &&
           !relative.startsWith(QLatin1String("../"));
}

}  // namespace

QString CopyLanguageFile(const QString& sourceRoot, const QString& source, const QString& target) {
    const QFileInfo info(source);
    if (!info.exists())
        return QStringLiteral("not found");
    // A pipe or device would block the launcher or feed it endless bytes.
    if (!info.isFile())
        return QStringLiteral("not a regular file");
    const QString real = info.canonicalFilePath();
    if (!Inside(sourceRoot, real))
        return QStringLiteral("links outside ") + QDir::toNativeSeparators(sourceRoot);

    QFile in(real);
    if (!in.open(QIODevice::ReadOnly))
        return QStringLiteral("cannot be read: ") + in.errorString();
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly))
        return QDir::toNativeSeparators(target) + QStringLiteral(" cannot be created: ") + out.errorString();
    // Piecewise, so an oversized file on the medium costs no more memory than a small one.
    QByteArray chunk;
    while (!(chunk = in.read(64 * 1024)).isEmpty()) {
        if (out.write(chunk) != chunk.size())
            break;
    }
    if (in.error() != QFileDevice::NoError) {
        out.cancelWriting();
        return QStringLiteral("cannot be read: ") + in.errorString();
    }
    // commit() flushes, syncs the temporary file to disk and renames it over the target; after a
    // failed write it removes the temporary file and leaves the target as it was.
    if (!out.commit())
        return QDir::toNativeSeparators(target) + QStringLiteral(" cannot be written: ") + out.errorString();
    return {};
}

}  // namespace setup
