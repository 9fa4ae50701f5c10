#pragma once

#include "library/VoiceSettings.h"

#include <QString>

// The defaults that new books and chapters receive, kept in the configuration
// file as tagged lines. The members carry the names of their keys.
struct Configuration
{
    // Sets the defaults: the books folder, the login name as author, volume "100".
    Configuration();

    QString cnf_dir; // folder in which new books make their files
    QString cnf_out_fmt; // "mp3" or "wave"; anything else means WAV
    QString cnf_user; // default author of new books
    QString cnf_voice_name;
    QString cnf_voice_quality;
    QString cnf_voice_speed; // decimal integer text; empty reads as 0
    QString cnf_voice_vol; // decimal integer text

    // The defaults for new chapters' voice and format, read and set as typed values.
    VoiceSettings voiceSettings() const
    {
        return VoiceSettings::fromStored(
            cnf_voice_name, cnf_voice_quality, cnf_voice_speed, cnf_voice_vol, cnf_out_fmt);
    }
    void setVoiceSettings(const VoiceSettings& settings)
    {
        cnf_voice_name = settings.voiceName;
        cnf_voice_quality = settings.qualityText();
        cnf_voice_speed = settings.speedText();
        cnf_voice_vol = settings.volumeText();
        cnf_out_fmt = settings.formatText();
    }

    // Overwrites the fields found in the file at `path`; writes the file from
    // this record when there is none. False (with `error` saying why) when the
    // file could not be read or made.
    bool readConfFile(const QString& path, QString* error = nullptr);

    // Writes the file at `path` from this record (atomically), then reads it
    // back. False (with `error` saying why) when it could not be written; the
    // record keeps its values.
    bool writeConfFile(const QString& path, QString* error = nullptr);

    // Fills the fields from the text of a configuration file; other lines are
    // ignored. True when the text set cnf_dir.
    bool parseConf(QStringView content);

    // The file's text for this record; normalises the fields as the tagged lines do.
    QByteArray formatConf();

    friend bool operator==(const Configuration&, const Configuration&) = default;
};

// The login name of the current user, or an empty text.
QString currentUserName();
