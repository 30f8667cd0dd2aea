#include "fuzz_driver.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#ifdef ZARNIK_LIBFUZZER

// The font library keeps what it allocates on the first text drawn until the process ends; the
// leak checker would stop every run that draws at its first input.
extern "C" const char *__lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}

// libFuzzer caps inputs at the size of the largest seed unless told otherwise, which would
// never try a file larger than the seeds; a default cap of 1 MiB applies unless -max_len is
// given. libFuzzer reads its flags after this function, so adding one here takes effect.
extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    fuzzStart();
    static std::vector<char *> args;
    bool hasMaxLen = false;
    for (int i = 0; i < *argc; ++i) {
        args.push_back((*argv)[i]);
        if (std::strncmp((*argv)[i], "-max_len=", 9) == 0)
            hasMaxLen = true;
    }
    static char maxLen[] = "-max_len=1048576";
    if (!hasMaxLen)
        args.insert(args.begin() + std::min<std::ptrdiff_t>(1, *argc), maxLen);
    args.push_back(nullptr);
    *argc = int(args.size()) - 1;
    *argv = args.data();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzzOne(QByteArrayView(reinterpret_cast<const char *>(data), qsizetype(size)));
    return 0;
}

#else

int main(int argc, char **argv)
{
    fuzzStart();
    int files = 0;
    for (int i = 1; i < argc; ++i) {
        const QString path = QString::fromLocal8Bit(argv[i]);
        QStringList paths{path};
        if (QFileInfo(path).isDir()) {
            paths.clear();
            for (const QString &name : QDir(path).entryList(QDir::Files))
                paths << QDir(path).filePath(name);
        }
        for (const QString &file : paths) {
            QFile f(file);
            if (!f.open(QIODevice::ReadOnly)) {
                std::fprintf(stderr, "cannot read %s\n", qPrintable(file));
                return 2;
            }
            fuzzOne(f.readAll());
            ++files;
        }
    }
    if (files == 0) {
        std::fprintf(stderr, "no files to read\n");
        return 2;
    }
    std::printf("%d files read without a crash\n", files);
    return 0;
}

#endif
