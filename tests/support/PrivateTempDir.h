#pragma once
#include <QDir>
#include <QTemporaryDir>

// A temporary folder that passes platform::TrustedFile's check, for a registration store or a
// library copy that the program must accept: made inside the build tree, whose folders only
// their owner may write (QTemporaryDir's default place may be any folder TMPDIR names).
class PrivateTempDir : public QTemporaryDir {
public:
    PrivateTempDir() : QTemporaryDir(QDir::cleanPath(QStringLiteral(ZR_PROGRAM_FOLDER "/..")) + QStringLiteral("/private-XXXXXX")) {}
};
