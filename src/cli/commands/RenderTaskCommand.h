#pragma once

#include <QStringList>

class QTextStream;

// "render-task DIR [INDEX...]": renders tasks of a work folder (see
// RenderTaskRunner) one after another, their indexes taken from the arguments
// or else, for one task, from the scheduler's array index (Slurm, then
// Kubernetes). Needs no library; fails when any task failed, after trying the
// others.
class RenderTaskCommand final
{
public:
    static int run(const QStringList& arguments, QTextStream& out, QTextStream& err);
};
