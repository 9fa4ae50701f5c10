#pragma once

#include "library/VoiceSettings.h"

#include <QString>

#include <array>

// One chapter of a book: where its text comes from, how it is spoken, where its
// audio goes and what the last audio creation measured. The fields are the
// data file's texts, and the members carry the names of their keys; how the
// chapter is spoken is read and set only as typed VoiceSettings.
struct Chapter
{
    QString ch_num; // carried unchanged, nothing sets it
    QString ch_title;
    QString ch_desc; // carried unchanged, nothing sets it
    QString ch_voice_name;
    QString ch_voice_quality; // text of an audio quality row, or its beginning
    QString ch_voice_speed; // decimal integer text, -10 to 10
    QString ch_voice_vol; // decimal integer text, 0 to 100
    QString ch_input_url;
    QString ch_input_txt; // full path of the chapter's text file
    QString ch_input_file; // carried unchanged, nothing sets it
    QString ch_output_file; // full path of the .wav or .mp3 file
    QString ch_output_format; // "mp3" (any case) for MP3, anything else is WAV
    QString ch_stat_sz_txt;
    QString ch_stat_sz_wav;
    QString ch_stat_sz_mp3;
    QString ch_stat_time_wav;
    QString ch_stat_ttc_wav;
    QString ch_stat_time_mp3;
    QString ch_stat_ttc_mp3;

    // How the chapter is spoken and the format its audio goes to.
    VoiceSettings voiceSettings() const
    {
        return VoiceSettings::fromStored(
            ch_voice_name, ch_voice_quality, ch_voice_speed, ch_voice_vol, ch_output_format);
    }
    void setVoiceSettings(const VoiceSettings& settings)
    {
        ch_voice_name = settings.voiceName;
        ch_voice_quality = settings.qualityText();
        ch_voice_speed = settings.speedText();
        ch_voice_vol = settings.volumeText();
        ch_output_format = settings.formatText();
    }
    // The same, rewriting only the texts whose meaning changes: a record
    // stored by hand or by an older version keeps its texts where they still hold.
    void updateVoiceSettings(const VoiceSettings& settings)
    {
        const VoiceSettings stored = voiceSettings();
        if (stored.voiceName != settings.voiceName)
            ch_voice_name = settings.voiceName;
        if (stored.qualityRow != settings.qualityRow)
            ch_voice_quality = settings.qualityText();
        if (stored.speed != settings.speed)
            ch_voice_speed = settings.speedText();
        if (stored.volume != settings.volume)
            ch_voice_vol = settings.volumeText();
        if (stored.format != settings.format)
            ch_output_format = settings.formatText();
    }
    OutputFormat outputFormat() const { return outputFormatFromText(ch_output_format); }
    bool isMp3() const { return outputFormat() == OutputFormat::Mp3; }

    struct Field
    {
        const char* key;
        QString Chapter::*member;
    };
    static constexpr int kFieldCount = 19;

    // The nineteen fields with their keys, in data file order.
    static constexpr std::array<Field, kFieldCount> fields()
    {
        return {{
            {"ch_num", &Chapter::ch_num},
            {"ch_title", &Chapter::ch_title},
            {"ch_desc", &Chapter::ch_desc},
            {"ch_voice_name", &Chapter::ch_voice_name},
            {"ch_voice_quality", &Chapter::ch_voice_quality},
            {"ch_voice_speed", &Chapter::ch_voice_speed},
            {"ch_voice_vol", &Chapter::ch_voice_vol},
            {"ch_input_url", &Chapter::ch_input_url},
            {"ch_input_txt", &Chapter::ch_input_txt},
            {"ch_input_file", &Chapter::ch_input_file},
            {"ch_output_file", &Chapter::ch_output_file},
            {"ch_output_format", &Chapter::ch_output_format},
            {"ch_stat_sz_txt", &Chapter::ch_stat_sz_txt},
            {"ch_stat_sz_wav", &Chapter::ch_stat_sz_wav},
            {"ch_stat_sz_mp3", &Chapter::ch_stat_sz_mp3},
            {"ch_stat_time_wav", &Chapter::ch_stat_time_wav},
            {"ch_stat_ttc_wav", &Chapter::ch_stat_ttc_wav},
            {"ch_stat_time_mp3", &Chapter::ch_stat_time_mp3},
            {"ch_stat_ttc_mp3", &Chapter::ch_stat_ttc_mp3},
        }};
    }

    friend bool operator==(const Chapter&, const Chapter&) = default;
};
