#pragma once

#include <QStringList>

class QTextStream;

// "render-collect DIR": takes the finished tasks of a work folder into the
// library (see RenderCollector) under its lock, saving the data file once.
class RenderCollectCommand final
{
public:
    static int run(const QStringList& arguments, QTextStream& out, QTextStream& err);
};
