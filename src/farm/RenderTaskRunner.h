#pragma once

#include <QCoreApplication>
#include <QString>

// Renders one task of a render work folder (RenderWorkFolder) on any machine,
// without a library: checks the task against its fingerprint, speaks its text
// copy into a private folder inside results/ and renames that folder into
// place in one step, so that a result is whole or absent. Tasks of one folder
// may run at once on many machines sharing it; when two run the same task,
// one result stays and the other is dropped.
class RenderTaskRunner final
{
    Q_DECLARE_TR_FUNCTIONS(RenderTaskRunner)

public:
    enum class Outcome {
        Rendered,
        AlreadyDone, // finished before, or by another run meanwhile
        Failed,
    };

    // Renders task `index` of `folder`; `message` says what happened.
    static Outcome run(const QString& folder, int index, QString& message);
};
