/*
 * Copies one render's measurements into a chapter's display texts: sizes get thousands separators,
 * start times become local dates and durations become spans.
 */
#include "library/RenderStatistics.h"

#include "library/Library.h"
#include "library/RecordFormat.h"

void RenderStatistics::storeInChapter(Chapter& chapter) const
{
    chapter.ch_stat_sz_txt = QString::number(sz_txt);
    formatThousands(chapter.ch_stat_sz_txt);

    // All six WAV and MP3 texts are cleared first, so a chapter rendered again without one of the
    // files shows nothing for it instead of the earlier run's figures.
    chapter.ch_stat_sz_wav.clear();
    chapter.ch_stat_time_wav.clear();
    chapter.ch_stat_ttc_wav.clear();
    chapter.ch_stat_time_mp3.clear();
    chapter.ch_stat_sz_mp3.clear();
    chapter.ch_stat_ttc_mp3.clear();

    if (sz_wav != 0) {
        chapter.ch_stat_sz_wav = QString::number(sz_wav);
        formatThousands(chapter.ch_stat_sz_wav);
        chapter.ch_stat_time_wav = formatLocalDateTime(wav_start);
        // Both times are widened before subtracting, so the difference of two qint32 values cannot
        // overflow.
        chapter.ch_stat_ttc_wav = formatSpan(qint64(wav_end) - qint64(wav_start));
    }
    if (sz_mp3 != 0) {
        chapter.ch_stat_time_mp3 = formatLocalDateTime(mp3_start);
        chapter.ch_stat_sz_mp3 = QString::number(sz_mp3);
        formatThousands(chapter.ch_stat_sz_mp3);
        chapter.ch_stat_ttc_mp3 = formatSpan(qint64(mp3_end) - qint64(mp3_start));
    }
}

void RenderStatistics::storeInCurrentChapter(Library& library) const
{
    if (Chapter* chapter = library.currentChapter())
        storeInChapter(*chapter);
}
