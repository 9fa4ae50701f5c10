// A render work folder's JSON (the plan, a task, a result), which may come
// from any machine of a farm.
#include "FuzzSupport.h"

#include "farm/RenderWorkFolder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = fuzzBytes(data, size);
    const RenderWorkFolder work(fuzzFolder() + QStringLiteral("/work"));
    // The same bytes as every file: each reader meets them.
    for (const QString& path :
        {work.planPath(), work.taskPath(0), work.resultPath(0) + u'/' + RenderWorkFolder::resultFileName()})
        fuzzFile(path.mid(fuzzFolder().size() + 1), bytes);
    fuzzFile(work.textPath(0).mid(fuzzFolder().size() + 1), bytes.left(64));
    QString error;
    work.readPlan(&error);
    QByteArray text;
    work.readTask(0, &text, &error);
    work.readResult(0, &error);
    return 0;
}
