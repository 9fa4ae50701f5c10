// Reading and writing the library data file of a large library.
//
// Writes and reads a library of 1,000 books of 20 chapters each (and reads one
// ten times larger, to show that reading grows linearly), each read in a fresh
// process as the program reads its library at start, and, side by side,
// the plain work any reader must do: reading the same bytes and finding the
// line ends. Prints the median of several runs in milliseconds.

#include "library/Library.h"
#include "library/LibraryDataFile.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSaveFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <functional>
#include <utility>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

Library makeLibrary(int books, int chapters)
{
    Library library;
    library.books.reserve(std::size_t(books));
    for (int b = 0; b < books; ++b) {
        Book book {
            u"Book_%1"_s.arg(b + 1), u"Reader"_s, u"/home/reader/AudioBooks"_s, u"Book_%1_Chapter_"_s.arg(b + 1), {}};
        for (int c = 0; c < chapters; ++c) {
            Chapter chapter;
            chapter.ch_title = u"Book_%1_Chapter_%2"_s.arg(b + 1).arg(c);
            chapter.ch_voice_name = u"English (Great Britain)"_s;
            chapter.ch_voice_quality = u"22kHz 16 Bit Mono"_s;
            chapter.ch_voice_speed = u"0"_s;
            chapter.ch_voice_vol = u"100"_s;
            chapter.ch_input_url = u"https://www.example.org/texts/book%1/chapter%2.html"_s.arg(b).arg(c);
            chapter.ch_input_txt = u"/home/reader/AudioBooks/"_s + chapter.ch_title + u".txt"_s;
            chapter.ch_output_file = u"/home/reader/AudioBooks/Book_%1Chapter_%2.mp3"_s.arg(b + 1).arg(c);
            chapter.ch_output_format = u"mp3"_s;
            chapter.ch_stat_sz_txt = u"48,213"_s;
            chapter.ch_stat_sz_wav = u"12,345,678"_s;
            chapter.ch_stat_sz_mp3 = u"1,234,567"_s;
            chapter.ch_stat_time_wav = u"3/7/05 14:02:09"_s;
            chapter.ch_stat_ttc_wav = u"0Day,00 hr,01mm,05s"_s;
            chapter.ch_stat_time_mp3 = u"3/7/05 14:03:14"_s;
            chapter.ch_stat_ttc_mp3 = u"0Day,00 hr,00mm,31s"_s;
            book.chapters.push_back(chapter);
        }
        library.books.push_back(book);
    }
    return library;
}

double CpuMs()
{
    timespec now {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

struct Timing
{
    double wallMs;
    double cpuMs; // what the process itself used, whatever else the machine runs
};

// The median of several runs (by processor time).
Timing Measure(int runs, const std::function<void()>& work)
{
    std::vector<Timing> times;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        const double cpu = CpuMs();
        work();
        times.push_back(Timing {double(timer.nsecsElapsed()) / 1e6, CpuMs() - cpu});
    }
    std::sort(times.begin(), times.end(), [](const Timing& a, const Timing& b) { return a.cpuMs < b.cpuMs; });
    return times[times.size() / 2];
}

// Saves the library as the program does.
bool WriteFile(const QString& path, Library& library)
{
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && LibraryDataFile::write(file, library) && file.commit();
}

QByteArray ReadBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Reads the library once as the program does at start, in this process, and
// prints the processor and wall time it took.
int ReadOnce(const QString& path)
{
    QElapsedTimer timer;
    timer.start();
    const double cpu = CpuMs();
    Library library;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || !LibraryDataFile::read(file, library).wasRead()) {
        std::fprintf(stderr, "could not read %s\n", qPrintable(path));
        return 1;
    }
    std::printf("%f %f\n", CpuMs() - cpu, double(timer.nsecsElapsed()) / 1e6);
    return 0;
}

// Reads the library once in a new process of this benchmark.
Timing ReadInChild(const QString& path)
{
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), {u"--read-once"_s, path});
    Timing timing {};
    if (!child.waitForFinished(-1) || child.exitCode() != 0
        || std::sscanf(child.readAllStandardOutput().constData(), "%lf %lf", &timing.cpuMs, &timing.wallMs) != 2) {
        std::fprintf(stderr, "the reading process failed\n");
        std::exit(1);
    }
    return timing;
}

Timing Median(std::vector<Timing> times)
{
    std::sort(times.begin(), times.end(), [](const Timing& a, const Timing& b) { return a.cpuMs < b.cpuMs; });
    return times[times.size() / 2];
}

// The program reads its library once, in a fresh process: each run reads in
// a new process, so none finds memory left by an earlier one. The two files
// take turns, so both meet the same state of the machine and their ratio
// holds even when the machine's speed drifts.
std::pair<Timing, Timing> ReadTimes(const QString& small, const QString& large)
{
    std::vector<Timing> smallTimes;
    std::vector<Timing> largeTimes;
    for (int i = 0; i < 7; ++i) {
        smallTimes.push_back(ReadInChild(small));
        largeTimes.push_back(ReadInChild(large));
    }
    return {Median(smallTimes), Median(largeTimes)};
}

Timing PlainTime(const QString& path)
{
    return Measure(5, [&] {
        volatile qsizetype lines = ReadBytes(path).count('\n');
        (void)lines;
    });
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    if (argc == 3 && std::strcmp(argv[1], "--read-once") == 0)
        return ReadOnce(QString::fromLocal8Bit(argv[2]));
    QTemporaryDir dir;
    const QString small = dir.filePath(u"small.dat"_s);
    const QString large = dir.filePath(u"large.dat"_s);

    // The libraries written are gone before anything is read, so every read
    // starts from the same state of the process's memory.
    Timing write {};
    {
        Library library = makeLibrary(1000, 20);
        write = Measure(5, [&] { WriteFile(small, library); });
    }
    {
        Library big = makeLibrary(10000, 20);
        WriteFile(large, big);
    }

    const auto [read, readLarge] = ReadTimes(small, large);
    const Timing plain = PlainTime(small);
    const Timing plainLarge = PlainTime(large);
    const auto row = [](const char* what, const Timing& timing, const char* note) {
        std::printf("  %-34s %8.1f ms cpu %8.1f ms wall  %s\n", what, timing.cpuMs, timing.wallMs, note);
    };
    std::printf("library data file, 1,000 books x 20 chapters (%.1f MB)\n", double(QFile(small).size()) / 1e6);
    row("write (format + atomic save)", write, "goal < 100 ms");
    row("read (records, no tree)", read, "goal < 150 ms");
    row("plain: read bytes, count lines", plain, "");
    std::printf("library data file, 10,000 books x 20 chapters (%.1f MB)\n", double(QFile(large).size()) / 1e6);
    row("read (records, no tree)", readLarge, "");
    row("plain: read bytes, count lines", plainLarge, "");
    std::printf("  reading 10x the library took %.1fx the time (goal < 12x)\n", readLarge.cpuMs / read.cpuMs);
    return 0;
}
