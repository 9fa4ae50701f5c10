/*
 * Copies a run's text, WAV and MP3 statistics into a chapter's display strings, with sizes grouped
 * in thousands and times formatted from their start and end values. All six audio strings are
 * cleared first, so a format whose size is zero shows empty fields.
 */
#include "library/CVelStats.h"

#include "library/CLibrary.h"
#include "library/RecordFormat.h"

void CVelStats::StoreInChapter(CChapter& chapter) const
{
    chapter.ch_stat_sz_txt = QString::number(sz_txt);
    FormatThousands(chapter.ch_stat_sz_txt);

    chapter.ch_stat_sz_wav.clear();
    chapter.ch_stat_time_wav.clear();
    chapter.ch_stat_ttc_wav.clear();
    chapter.ch_stat_time_mp3.clear();
    chapter.ch_stat_sz_mp3.clear();
    chapter.ch_stat_ttc_mp3.clear();

    if (sz_wav != 0) {
        chapter.ch_stat_sz_wav = QString::number(sz_wav);
        FormatThousands(chapter.ch_stat_sz_wav);
        chapter.ch_stat_time_wav = FormatLocalDateTime(wav_start);
        // Both ends are widened to qint64 before subtracting, so the difference is computed in 64
        // bits.
        chapter.ch_stat_ttc_wav = FormatSpan(qint64(wav_end) - qint64(wav_start));
    }
    if (sz_mp3 != 0) {
        chapter.ch_stat_time_mp3 = FormatLocalDateTime(mp3_start);
        chapter.ch_stat_sz_mp3 = QString::number(sz_mp3);
        FormatThousands(chapter.ch_stat_sz_mp3);
        chapter.ch_stat_ttc_mp3 = FormatSpan(qint64(mp3_end) - qint64(mp3_start));
    }
}

void CVelStats::StoreInCurrentChapter(CLibrary& library) const
{
    if (CChapter* chapter = library.CurrentChapter())
        StoreInChapter(*chapter);
}
