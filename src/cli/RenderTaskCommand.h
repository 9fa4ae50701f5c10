#pragma once

#include <QStringList>

class QTextStream;

// "render-task DIR [INDEX]": renders one task of a work folder (see
// RenderTaskRunner), the index taken from the argument or else from the
// scheduler's array index (Slurm, then Kubernetes). Needs no library.
class RenderTaskCommand final
{
public:
    static int run(const QStringList& arguments, QTextStream& out, QTextStream& err);
};
