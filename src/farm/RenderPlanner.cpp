/*
 * Turns a book's chosen chapters into a render work folder that other machines can run. Each
 * chapter becomes a task with its voice, settings, tags, rules, subtitle formats and fingerprint,
 * written together with the exact text bytes it was planned from. A chapter that cannot be
 * rendered is reported in `skipped` rather than failing the plan. A README with ready-to-run
 * commands comes next and the plan file last, so the folder counts as a plan only once every task
 * is in it.
 */
#include "farm/RenderPlanner.h"

#include "base/AtomicSave.h"
#include "base/RegularFile.h"
#include "farm/RenderWorkFolder.h"
#include "library/Book.h"
#include "library/PronunciationRules.h"
#include "library/TextFileCodec.h"
#include "render/RenderFingerprint.h"
#include "synthesis/SpeechService.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace {

// Only letters, digits and _ . / + - pass, none of which a POSIX shell treats specially; an empty
// text does not match, as the pattern needs one character.
bool isPlainWord(const QString& text)
{
    static const QRegularExpression plain(u"^[A-Za-z0-9_./+-]+$"_s);
    return plain.match(text).hasMatch();
}

// `text` as one word of a POSIX shell, whatever it holds.
QString shellWord(const QString& text)
{
    if (isPlainWord(text))
        return text;
    // Inside single quotes only the quote itself is special; each one becomes '\'' (close, escaped
    // quote, reopen), so my book's gives 'my book'\''s'.
    QString quoted = text;
    quoted.replace(u"'"_s, u"'\\''"_s);
    return u'\'' + quoted + u'\'';
}

// The voice a chapter naming `voice` gets; null when unknown.
const VoiceToken* voiceOf(const SpeechService* service, const QString& voice)
{
    // An empty voice name takes the service's first voice; with no service or no voices the task
    // keeps voiceFound and engine unset.
    if (service == nullptr || service->voices().empty())
        return nullptr;
    return voice.isEmpty() ? service->voices().front().get() : service->voiceMatching(voice);
}

// The task of one chapter; nothing, with the reason in `why`, when it cannot be rendered.
std::optional<RenderTask> taskOf(const Book& book, int chapterIndex, const PronunciationRules& rules,
    const QStringList& subtitles, QByteArray& text, QString& why)
{
    const Chapter& chapter = book.chapters[size_t(chapterIndex)];
    // Checked in this order, so the reason names the first thing missing.
    if (chapter.ch_output_file.isEmpty()) {
        why = RenderPlanner::tr("it has no audio file name");
        return std::nullopt;
    }
    if (chapter.ch_input_txt.isEmpty()) {
        why = RenderPlanner::tr("it has no text file name");
        return std::nullopt;
    }
    const std::optional<QByteArray> bytes = RegularFile::read(chapter.ch_input_txt, kMaxTextFileBytes, &why);
    RenderSettings settings;
    if (!bytes || !RenderFingerprint::settingsFor(chapter, settings)) {
        // The read may give its own reason; a settings failure, or a read that gave none, gets
        // this generic one.
        if (why.isEmpty())
            why = RenderPlanner::tr("its text file %1 cannot be read").arg(chapter.ch_input_txt);
        return std::nullopt;
    }
    text = *bytes;
    // The copy, not the file read again, is what the task will speak.
    settings.text = decodeEditorText(text);
    // Only the rules that apply to this text enter the settings; RenderCollector's isPlanned
    // computes the key the same way from the chapter and compares it with task.fingerprint.
    settings.rules = RenderFingerprint::rulesFor(rules, settings.text);

    RenderTask task;
    task.chapter = chapterIndex;
    task.voice = settings.voice;
    task.quality = chapter.voiceSettings().qualityText();
    task.speed = settings.speed;
    task.volume = settings.volume;
    task.mp3 = settings.mp3;
    task.tags = AudioTags::forChapter(book, chapterIndex);
    // Without rules the field stays empty rather than holding an empty table.
    task.rules = rules.isEmpty() ? QByteArray() : rules.toTsv();
    task.subtitles = subtitles;
    task.fingerprint = RenderFingerprint::key(settings);
    return task;
}

} // namespace

std::optional<int> RenderPlanner::write(const QString& folder, const Book& book, const std::vector<int>& chapters,
    const PronunciationRules& rules, const QStringList& subtitles, const SpeechService* service, QStringList& skipped,
    QString* error)
{
    const QDir dir(folder);
    // A missing folder or an empty one is accepted; hidden and system entries count, so a folder
    // holding only dotfiles is refused.
    if (dir.exists() && !dir.isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System)) {
        *error = tr("%1 is not empty: give a new or an empty folder for the plan.").arg(folder);
        return std::nullopt;
    }
    // This absolute path is what the README's commands name, so they work from any directory.
    const RenderWorkFolder work(QFileInfo(folder).absoluteFilePath());
    // mkpath also makes the folder itself when it is missing.
    if (!dir.mkpath(u"tasks"_s) || !dir.mkpath(u"results"_s)) {
        *error = tr("The folder %1 cannot be made.").arg(folder);
        return std::nullopt;
    }
    RenderPlan plan;
    plan.book = book.bk_title;
    for (const int chapterIndex : chapters) {
        QByteArray text;
        QString why;
        std::optional<RenderTask> task = taskOf(book, chapterIndex, rules, subtitles, text, why);
        if (!task) {
            skipped << tr("chapter %1 \"%2\" skipped: %3")
                           .arg(QString::number(chapterIndex), book.chapters[size_t(chapterIndex)].ch_title, why);
            continue;
        }
        // Tasks are numbered by their place in the plan, not by chapter: chapters 2, 5 and 7 with
        // 5 skipped give task 0 for chapter 2 and task 1 for chapter 7.
        task->index = int(plan.tasks.size());
        if (const VoiceToken* voice = voiceOf(service, task->voice)) {
            task->voiceFound = voice->name;
            task->engine = voice->engine;
        }
        // A failed write ends the whole plan: the tasks already written stay, but no plan file is
        // written, so the folder cannot be run.
        if (!work.writeTask(*task, text, error))
            return std::nullopt;
        // For each task the plan keeps chapter, title and fingerprint; RenderCollector checks each
        // result against these.
        plan.tasks.push_back({chapterIndex, task->tags.title, task->fingerprint});
    }
    const int count = int(plan.tasks.size());
    // The plan goes last: a folder without one is no plan that could be run.
    if (!saveFileAtomically(work.readmePath(), readme(work.folder(), count).toUtf8(), error)
        || !work.writePlan(plan, error))
        return std::nullopt;
    // May be 0 when every chapter was skipped; the plan is still written.
    return count;
}

QString RenderPlanner::readme(const QString& folder, int count)
{
    // The highest task index, for seq: 4 tasks give 3, and 0 tasks give 0 as well.
    const QString last = QString::number(std::max(count - 1, 0));
    const QString path = shellWord(folder);
    // GNU parallel joins the command's words into a shell line: -q keeps a quoted folder one word.
    const QString parallel = isPlainWord(folder) ? u"parallel"_s : u"parallel -q"_s;
    // %1 is the task count, %2 the last index, %3 the folder as one shell word and %4 the parallel
    // command; the whole text passes through tr.
    return tr("Quillomat render plan: %1 task(s), numbered 0 to %2.\n"
              "\n"
              "Each task renders one chapter on any machine with quillomat-cli and the chapter's voice\n"
              "installed; no library is needed there. The folder must be reachable at the same path by\n"
              "every machine (a shared file system such as NFS), or copied there and back. Finished\n"
              "tasks put their results in results/; a task that is already done is not rendered again,\n"
              "so a scheduler may simply run everything again after a failure. A results/.partial-*\n"
              "folder is what a task that was killed left behind; delete it once no task runs.\n"
              "\n"
              "One task by hand (several indexes: those tasks one after another):\n"
              "    quillomat-cli render-task %3 INDEX\n"
              "\n"
              "GNU parallel, two jobs at once on this machine, four tasks a job (one start of the\n"
              "program, and of an ssh connection, for four tasks):\n"
              "    %4 -j 2 -N 4 quillomat-cli render-task %3 ::: $(seq 0 %2)\n"
              "GNU parallel over ssh, two jobs at once on each of two machines:\n"
              "    %4 -S 2/host1,2/host2 -N 4 quillomat-cli render-task %3 ::: $(seq 0 %2)\n"
              "\n"
              "Slurm job array (each task reads SLURM_ARRAY_TASK_ID):\n"
              "    sbatch --array=0-%2 --cpus-per-task=1 --wrap \"quillomat-cli render-task %3\"\n"
              "\n"
              "Kubernetes Indexed Job (each pod reads JOB_COMPLETION_INDEX); the image must hold\n"
              "quillomat-cli and the voices, the volume this folder:\n"
              "    apiVersion: batch/v1\n"
              "    kind: Job\n"
              "    metadata:\n"
              "      name: quillomat-render\n"
              "    spec:\n"
              "      completionMode: Indexed\n"
              "      completions: %1\n"
              "      parallelism: 10\n"
              "      template:\n"
              "        spec:\n"
              "          restartPolicy: Never\n"
              "          containers:\n"
              "          - name: render\n"
              "            image: IMAGE-WITH-QUILLOMAT\n"
              "            command: [\"quillomat-cli\", \"render-task\", \"/plan\"]\n"
              "            volumeMounts:\n"
              "            - {name: plan, mountPath: /plan}\n"
              "          volumes:\n"
              "          - name: plan\n"
              "            persistentVolumeClaim: {claimName: SHARED-CLAIM}\n"
              "\n"
              "Afterwards, on the library's machine (Quillomat closed):\n"
              "    quillomat-cli render-collect %3\n")
        .arg(QString::number(count), last, path, parallel);
}
