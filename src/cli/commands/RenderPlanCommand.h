#pragma once

#include <QStringList>

class QTextStream;

// "render-plan BOOK [CHAPTER...] --out DIR [--changed-only] [--subtitles F]":
// writes a work folder with one render task per chapter, for other machines
// to render with "render-task" (see RenderPlanner). Reads the library under
// its lock and changes nothing in it; prints the number of tasks.
class RenderPlanCommand final
{
public:
    static int run(const QStringList& arguments, QTextStream& out, QTextStream& err);
};
