/*
 * Implements the speech commands: listing voices, speaking one text file into an audio file, and
 * passing the render commands on to their own classes. speakFile checks every option first, then
 * reads the text, loads the pronunciation rules and creates the speech service. It sets voice,
 * speed and volume and runs one audio job whose messages go to `err`; word events and statistics
 * are written only after the audio exists. Its --stats line and the arguments tagArguments builds
 * are the two halves of how the render command talks to its child processes.
 */
#include "cli/commands/SpeechCommandLine.h"

#include "cli/commands/CatalogueCommand.h"
#include "cli/commands/RenderCollectCommand.h"
#include "cli/commands/RenderCommand.h"
#include "cli/commands/RenderPlanCommand.h"
#include "cli/commands/RenderTaskCommand.h"
#include "cli/commands/SubtitleOption.h"

#include "audio/AudioFormat.h"
#include "audio/AudioTags.h"
#include "audio/Mp3Encoder.h"
#include "audio/PlaybackStream.h"
#include "base/AtomicSave.h"
#include "base/DisplayText.h"
#include "base/RegularFile.h"
#include "library/HeadingNumberRules.h"
#include "library/PronunciationFiles.h"
#include "library/TextFileCodec.h"
#include "render/AudioFileJob.h"
#include "render/JobChannel.h"
#include "synthesis/SpeechService.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

#include <atomic>

using namespace Qt::StringLiterals;

namespace {

// Without --available this lists the installed voices; with it, the download catalogue. Usage
// errors return 2, not the 1 used for other failures.
int voices(const QStringList& arguments, QTextStream& out, QTextStream& err)
{
    QCommandLineParser parser;
    const QCommandLineOption available(u"available"_s,
        QCoreApplication::translate("SpeechCommandLine", "The voices of the voice catalogue, to download."));
    const QCommandLineOption language(
        u"language"_s, QCoreApplication::translate("SpeechCommandLine", "Only this language."), u"code"_s);
    const QCommandLineOption catalogue(
        u"catalogue"_s, QCoreApplication::translate("SpeechCommandLine", "The voice catalogue."), u"url"_s);
    const QCommandLineOption keysOnly(
        u"keys-only"_s, QCoreApplication::translate("SpeechCommandLine", "Only the voices' keys."));
    const QCommandLineOption cached(u"cached"_s,
        QCoreApplication::translate("SpeechCommandLine", "The catalogue as last fetched, without the network."));
    parser.addOptions({available, language, catalogue, keysOnly, cached});
    const bool parsed = parser.parse(arguments);
    // --language, --catalogue, --keys-only and --cached only shape the catalogue listing. Each is
    // refused without --available, as are positional arguments.
    const bool catalogueOnly
        = parser.isSet(language) || parser.isSet(catalogue) || parser.isSet(keysOnly) || parser.isSet(cached);
    if (!parsed || !parser.positionalArguments().isEmpty() || (catalogueOnly && !parser.isSet(available))) {
        // A line that cannot be parsed shows the parser's error, and otherwise a generic text is
        // shown; both are followed by the usage.
        err << (parsed ? QCoreApplication::translate("SpeechCommandLine", "Unexpected arguments.") : parser.errorText())
            << '\n'
            << QCoreApplication::translate("SpeechCommandLine",
                   "Usage: quillomat-cli voices [--available [--language CODE] [--catalogue URL] [--keys-only] "
                   "[--cached]]")
            << '\n';
        return 2;
    }
    if (parser.isSet(available))
        return CatalogueCommand::list(
            {parser.value(catalogue), parser.value(language), parser.isSet(keysOnly), parser.isSet(cached)}, out, err);
    QString error;
    // Only the installed list needs a speech service; if it cannot be made, its error is printed
    // and the status is 1.
    const std::unique_ptr<SpeechService> service = SpeechService::create(&error);
    if (!service) {
        err << error << '\n';
        return 1;
    }
    // One line of three fields a voice, whatever a voice's files call it.
    for (const auto& voice : service->voices())
        out << DisplayText::clean(voice->name) << '\t' << DisplayText::clean(voice->language) << '\t'
            << DisplayText::clean(voice->engine) << '\n';
    // Voices that are installed but cannot speak: the list alone would not say.
    for (const QString& problem : service->problems())
        err << DisplayText::clean(problem) << '\n';
    return 0;
}

// Every quality text of the table, one per line, indented two spaces, with no newline after the
// last; printed after an unknown --quality.
QString qualityList()
{
    QStringList texts;
    for (const AudioQualityRow& row : audioQualityTable())
        texts << u"  "_s + QLatin1String(row.text);
    return texts.join(u'\n');
}

// Parses a decimal option within [low, high].
bool numberOption(
    const QCommandLineParser& parser, const QString& name, int low, int high, int& value, QTextStream& err)
{
    // An unset option leaves `value` at the caller's default and passes.
    if (!parser.isSet(name))
        return true;
    bool ok = false;
    // Surrounding spaces are ignored, so " 5" gives 5 for --speed, while "11" or "5.5" fails with
    // the range in the message.
    value = parser.value(name).trimmed().toInt(&ok);
    if (!ok || value < low || value > high) {
        err << QCoreApplication::translate(
            "SpeechCommandLine", "--%1 must be a whole number from %2 to %3, not \"%4\".")
                   .arg(name, QString::number(low), QString::number(high), parser.value(name))
            << '\n';
        return false;
    }
    return true;
}

// The rules of `lexicon`, which must exist, or else the global and built-in rules.
std::optional<PronunciationRules> loadRules(const QString& lexicon, QString& error)
{
    // With no --lexicon, the rules come from rulesForBook with no book given.
    if (lexicon.isEmpty())
        return PronunciationFiles::rulesForBook(QString(), QString(), &error);
    // A named file that does not exist is an error, not a fall-back to the global rules.
    if (!QFileInfo::exists(lexicon)) {
        error
            = QCoreApplication::translate("SpeechCommandLine", "The pronunciation rules %1 do not exist.").arg(lexicon);
        return std::nullopt;
    }
    // A render worker's file holds the joined list: its built-in part counts
    // in the audio's record as it does in the up-to-date check.
    std::optional<PronunciationRules> rules = PronunciationRules::load(lexicon, &error);
    if (rules)
        rules = rules->withBuiltInTail(HeadingNumberRules::rules());
    return rules;
}

// "n" or "n/N", 1 <= n (<= N).
bool parseTrack(const QString& text, AudioTags& tags)
{
    // "3" gives track 3 with count 0 (no total), and "3/10" gives 3 and 10. "0", "5/3", "3/" and
    // "1/2/3" fail, and `tags` is then left as it was.
    const QStringList parts = text.trimmed().split(u'/');
    bool ok = parts.size() <= 2;
    const int track = ok ? parts.front().toInt(&ok) : 0;
    const int count = ok && parts.size() == 2 ? parts.back().toInt(&ok) : 0;
    if (!ok || track < 1 || (parts.size() == 2 && count < track))
        return false;
    tags.track = track;
    tags.trackCount = count;
    return true;
}

int speakFile(const QStringList& arguments, QTextStream& out, QTextStream& err)
{
    QCommandLineParser parser;
    const QCommandLineOption outOption(
        u"out"_s, QCoreApplication::translate("SpeechCommandLine", "Audio file to write (.wav or .mp3)."), u"file"_s);
    const QCommandLineOption voiceOption(
        u"voice"_s, QCoreApplication::translate("SpeechCommandLine", "Voice name as \"voices\" lists it."), u"name"_s);
    const QCommandLineOption qualityOption(u"quality"_s,
        QCoreApplication::translate("SpeechCommandLine", "Audio quality, e.g. \"24kHz 16 Bit Mono\"."), u"text"_s);
    const QCommandLineOption speedOption(
        u"speed"_s, QCoreApplication::translate("SpeechCommandLine", "Speed -10..10 (0 is normal)."), u"n"_s);
    const QCommandLineOption volumeOption(
        u"volume"_s, QCoreApplication::translate("SpeechCommandLine", "Volume 0..100."), u"n"_s);
    const QCommandLineOption wordsOption(u"words"_s,
        QCoreApplication::translate("SpeechCommandLine", "Write each word event to this file."), u"file.tsv"_s);
    const QCommandLineOption formatOption(u"format"_s,
        QCoreApplication::translate("SpeechCommandLine", "wav or mp3 (default: from the extension)."), u"format"_s);
    const QCommandLineOption statsOption(
        u"stats"_s, QCoreApplication::translate("SpeechCommandLine", "Print what the creation measured."));
    const QCommandLineOption lexiconOption(u"lexicon"_s,
        QCoreApplication::translate("SpeechCommandLine", "Pronunciation rules to use instead of the global ones."),
        u"file.tsv"_s);
    const QCommandLineOption titleOption(
        u"title"_s, QCoreApplication::translate("SpeechCommandLine", "Title tag (the chapter's title)."), u"text"_s);
    const QCommandLineOption albumOption(
        u"album"_s, QCoreApplication::translate("SpeechCommandLine", "Album tag (the book's title)."), u"text"_s);
    const QCommandLineOption artistOption(
        u"artist"_s, QCoreApplication::translate("SpeechCommandLine", "Artist tag (the book's author)."), u"text"_s);
    const QCommandLineOption trackOption(
        u"track"_s, QCoreApplication::translate("SpeechCommandLine", "Track tag: n or n/N."), u"n/N"_s);
    const QCommandLineOption subtitlesOption = SubtitleOption::make(
        QCoreApplication::translate("SpeechCommandLine", "Subtitle files to write beside the audio: srt, vtt, lrc."));
    parser.addOptions({outOption, voiceOption, qualityOption, speedOption, volumeOption, wordsOption, formatOption,
        statsOption, titleOption, albumOption, artistOption, trackOption, subtitlesOption, lexiconOption});
    parser.addPositionalArgument(
        u"text-file"_s, QCoreApplication::translate("SpeechCommandLine", "The text to speak."));
    if (!parser.parse(arguments)) {
        err << parser.errorText() << '\n';
        return 1;
    }
    const QStringList positional = parser.positionalArguments();
    // Exactly one text file is needed, and --out is required.
    if (positional.size() != 1 || !parser.isSet(outOption)) {
        err << QCoreApplication::translate("SpeechCommandLine",
            "Usage: quillomat-cli speak-file TEXT_FILE --out FILE.wav|FILE.mp3 [--voice NAME] [--quality TEXT] "
            "[--speed N] [--volume N] [--words FILE.tsv] [--title T] [--album A] [--artist A] [--track n/N] "
            "[--subtitles srt,vtt,lrc] [--lexicon FILE.tsv]")
            << '\n';
        return 1;
    }
    // Speed 0 and volume 100 are used when not given.
    int speed = 0;
    int volume = 100;
    if (!numberOption(parser, u"speed"_s, -10, 10, speed, err)
        || !numberOption(parser, u"volume"_s, 0, 100, volume, err))
        return 1;
    AudioTags tags;
    tags.title = parser.value(titleOption);
    tags.album = parser.value(albumOption);
    tags.artist = parser.value(artistOption);
    if (parser.isSet(trackOption) && !parseTrack(parser.value(trackOption), tags)) {
        err << QCoreApplication::translate(
            "SpeechCommandLine", "--track must be n or n/N with whole numbers from 1, not \"%1\".")
                   .arg(parser.value(trackOption))
            << '\n';
        return 1;
    }
    const std::optional<QStringList> subtitleFormats = SubtitleOption::read(parser, subtitlesOption, err);
    if (!subtitleFormats)
        return 1;
    const QStringList& subtitles = *subtitleFormats;
    // Without --quality, 48 kHz 16-bit stereo is used. Any text not in the quality table fails
    // with the list of valid ones.
    const QString qualityText = parser.isSet(qualityOption) ? parser.value(qualityOption) : u"48kHz 16 Bit Stereo"_s;
    const std::optional<int> row = audioQualityRowByText(qualityText);
    if (!row) {
        err << QCoreApplication::translate("SpeechCommandLine", "Unknown quality \"%1\". The qualities are:")
                   .arg(qualityText)
            << '\n'
            << qualityList() << '\n';
        return 1;
    }
    const AudioQualityRow& quality = audioQualityTable()[size_t(*row)];
    QString readError;
    // Reading is capped at kMaxTextFileBytes, and a failure is shown with the read's reason.
    const std::optional<QByteArray> textBytes = RegularFile::read(positional.front(), kMaxTextFileBytes, &readError);
    if (!textBytes) {
        err << QCoreApplication::translate("SpeechCommandLine", "Cannot read the text file: %1").arg(readError) << '\n';
        return 1;
    }
    const QString text = decodeEditorText(*textBytes);
    QString rulesError;
    const std::optional<PronunciationRules> rules
        = loadRules(parser.isSet(lexiconOption) ? parser.value(lexiconOption) : QString(), rulesError);
    if (!rules) {
        err << rulesError << '\n';
        return 1;
    }

    // Options, quality, text and rules are all checked above, before the speech service is
    // created.
    QString error;
    const std::unique_ptr<SpeechService> service = SpeechService::create(&error);
    if (!service) {
        err << error << '\n';
        return 1;
    }
    if (parser.isSet(voiceOption)) {
        // The name is matched as "voices" lists it; no match is an error, not a fall-back to the
        // default voice.
        const VoiceToken* voice = service->voiceMatching(parser.value(voiceOption));
        if (voice == nullptr) {
            err << QCoreApplication::translate(
                "SpeechCommandLine", "Unknown voice \"%1\"; \"quillomat-cli voices\" lists them.")
                       .arg(parser.value(voiceOption))
                << '\n';
            return 1;
        }
        service->setVoice(voice);
    }
    // Speed and volume are set on every run, including the defaults.
    service->setRate(speed);
    service->setVolume(volume);

    const QString outPath = QFileInfo(parser.value(outOption)).absoluteFilePath();
    // The word events are collected and saved once the audio exists, so that
    // a failed run leaves no words file and a full disk is reported.
    QString wordLines;
    QTextStream words(&wordLines);
    if (parser.isSet(wordsOption)) {
        // Word events are asked for only when --words is given.
        service->setInterest(true, false);
        const int rate = quality.sampleRate;
        SpeechService* raw = service.get();
        // Drains every pending event and writes the time in ms, word position, length and the word
        // itself. At 24000 Hz a frame of 36000 becomes 36000*1000/24000 = 1500 ms. It holds
        // `words` and `text` by reference.
        service->setNotifyCallback([raw, rate, &words, &text] {
            while (const std::optional<SpeechEvent> event = raw->takeEvent()) {
                words << (event->streamFrame * 1000 / quint64(rate)) << '\t' << event->wordPos << '\t' << event->wordLen
                      << '\t' << text.mid(event->wordPos, event->wordLen) << '\n';
            }
        });
    } else {
        service->setInterest(false, false);
    }

    AudioJobParams params;
    params.text = text;
    params.audioFile = outPath;
    // --format wins over the extension: "mp3" in any case gives MP3 and any other value gives WAV.
    // Without --format, a name ending in .mp3 gives MP3.
    params.mp3 = parser.isSet(formatOption) ? parser.value(formatOption).compare(u"mp3"_s, Qt::CaseInsensitive) == 0
                                            : outPath.endsWith(u".mp3"_s, Qt::CaseInsensitive);
    params.encoder = Mp3Encoder::encoderProgram();
    params.helpAddress = Mp3Encoder::helpAddress();
    params.service = service.get();
    params.format = AudioFormat(quality.sampleRate, quality.channels);
    // Empty rules are not handed to the job at all.
    if (!rules->isEmpty())
        params.rules = std::make_shared<const PronunciationRules>(*rules);
    params.tags = tags;
    params.subtitles = subtitles;
    JobChannel channel;
    // Every message from the job, whatever its title and icon, goes to `err` trimmed, one per
    // line.
    QObject::connect(&channel, &JobChannel::message, &channel,
        [&err](const QString& message, const QString&, PromptIcon) { err << message.trimmed() << '\n'; });
    const AudioJobResult result = AudioFileJob::run(params, channel);
    // Cleared right after the job, so the callback holding references to local streams is not
    // called past this point.
    service->setNotifyCallback({});
    words.flush();
    // A failed job exits 1 with no words file written and no statistics printed.
    if (!result.created)
        return 1;
    if (parser.isSet(wordsOption)) {
        const QString wordsPath = QFileInfo(parser.value(wordsOption)).absoluteFilePath();
        // A failed save of the words fails the command even though the audio file was made.
        if (!saveFileAtomically(wordsPath, wordLines.toUtf8())) {
            err << QCoreApplication::translate("SpeechCommandLine", "File Write Error: Could not access %1")
                       .arg(wordsPath)
                << '\n';
            return 1;
        }
    }
    if (parser.isSet(statsOption)) {
        const RenderStatistics& stats = result.stats;
        // Seven numbers in the order parseStats in the render command reads them: sz_txt, sz_wav,
        // wav_start, wav_end, sz_mp3, mp3_start, mp3_end.
        out << "STATS " << stats.sz_txt << ' ' << stats.sz_wav << ' ' << stats.wav_start << ' ' << stats.wav_end << ' '
            << stats.sz_mp3 << ' ' << stats.mp3_start << ' ' << stats.mp3_end << '\n';
    }
    return 0;
}

} // namespace

bool SpeechCommandLine::isSpeechCommand(const QString& command)
{
    // The six command names that run passes on; any other name is not routed here.
    return command == u"voices"_s || command == u"speak-file"_s || command == u"render"_s || command == u"render-plan"_s
        || command == u"render-task"_s || command == u"render-collect"_s;
}

QString SpeechCommandLine::usage()
{
    // Help text for the speech and render commands, passed through translation.
    return QCoreApplication::translate("SpeechCommandLine",
        "Speech commands:\n"
        "  voices                      list the voices: name<TAB>language<TAB>engine (espeak-ng or neural)\n"
        "  voices --available [--language CODE] [--catalogue URL] [--keys-only] [--cached]\n"
        "                              list the voice catalogue's voices to download:\n"
        "                              key<TAB>language<TAB>quality<TAB>size<TAB>installed or available;\n"
        "                              --cached reads the catalogue as last fetched, without the network\n"
        "  speak-file TEXT_FILE --out FILE.wav|FILE.mp3 [--voice NAME] [--quality TEXT]\n"
        "             [--speed -10..10] [--volume 0..100] [--words FILE.tsv] [--format wav|mp3]\n"
        "             [--lexicon FILE.tsv]   pronunciation rules instead of the global ones\n"
        "             [--title T] [--album A] [--artist A] [--track n/N]   tags of the audio file\n"
        "             [--subtitles srt,vtt,lrc]   subtitle files beside the audio, timed by the speech\n"
        "  render BOOK [CHAPTER...] [--jobs N]   create the chapters' audio files as \"Generate Audio\" does\n"
        "         [--changed-only]               only the chapters whose audio is missing or out of date\n"
        "                                        (says so when every chapter's audio is up to date)\n"
        "         [--subtitles srt,vtt,lrc]      also each chapter's subtitle files\n"
        "\n"
        "Rendering on many machines (the library's machine plans and collects; any machine with\n"
        "quillomat-cli and the voices renders, no library needed there):\n"
        "  render-plan BOOK [CHAPTER...] --out DIR [--changed-only] [--subtitles srt,vtt,lrc]\n"
        "                              write a work folder of one task per chapter; prints their number\n"
        "  render-task DIR [INDEX...]\n"
        "                              render the tasks INDEX... one after another (else the task\n"
        "                              $SLURM_ARRAY_TASK_ID, else $JOB_COMPLETION_INDEX); a task\n"
        "                              already done is not redone\n"
        "  render-collect DIR          take the finished tasks into the library; a chapter changed\n"
        "                              since the plan is left alone; exit 1 when any is missing\n"
        "  Recipes (DIR on a file system every machine shares, N = tasks - 1):\n"
        "    GNU parallel:   parallel -j 2 -N 4 quillomat-cli render-task DIR ::: $(seq 0 N)\n"
        "                    (-N 4: four tasks a job, one start of the program for them)\n"
        "    Slurm:          sbatch --array=0-N --wrap \"quillomat-cli render-task DIR\"\n"
        "    Kubernetes:     an Indexed Job (completionMode: Indexed, completions: N+1) running\n"
        "                    quillomat-cli render-task DIR; DIR/README.txt has the whole manifest\n");
}

int SpeechCommandLine::run(const QStringList& arguments, QTextStream& out, QTextStream& err)
{
    // Expects a non-empty list whose first entry is the command. Anything not matched here,
    // speak-file included, goes to speakFile.
    if (arguments.front() == u"voices"_s)
        return voices(arguments, out, err);
    if (arguments.front() == u"render"_s)
        return RenderCommand::run(arguments, out, err);
    if (arguments.front() == u"render-plan"_s)
        return RenderPlanCommand::run(arguments, out, err);
    if (arguments.front() == u"render-task"_s)
        return RenderTaskCommand::run(arguments, out, err);
    if (arguments.front() == u"render-collect"_s)
        return RenderCollectCommand::run(arguments, out, err);
    return speakFile(arguments, out, err);
}

QStringList SpeechCommandLine::tagArguments(const AudioTags& tags)
{
    // Title, album and artist are always passed, even when empty. The track is passed only when
    // above 0, as "3/10" with a total or "3" without; parseTrack accepts both forms.
    QStringList arguments {u"--title"_s, tags.title, u"--album"_s, tags.album, u"--artist"_s, tags.artist};
    if (tags.track > 0) {
        arguments << u"--track"_s
                  << (tags.trackCount > 0 ? u"%1/%2"_s.arg(tags.track).arg(tags.trackCount)
                                          : QString::number(tags.track));
    }
    return arguments;
}
