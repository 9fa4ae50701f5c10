/*
 * Builds a ZIP archive with libzip in a file that must already exist, writing through a custom
 * source whose callback does plain POSIX I/O on a descriptor the writer owns. The constructor
 * opens the file and then the archive over that source. addData and addFile only register entries.
 * finish() has libzip compress and write everything in one zip_close(), with cancel and progress
 * callbacks tied to the stop token. Each failure leaves its text in m_error, and a writer whose
 * archive could not be opened refuses every entry.
 */
#include "export/ZipWriter.h"

#include <QFile>

#include <cerrno>

#include <fcntl.h>
#include <unistd.h>
#include <zip.h>

namespace {

// Handed by address to the libzip callbacks during one zip_close(); both pointers refer to
// finish()'s arguments.
struct CallbackState
{
    const std::stop_token* stop = nullptr;
    const ZipWriter::Progress* progress = nullptr;
};

// libzip's source callbacks for an archive written into our open file: it is
// new (empty), and written once, in place.
struct FileSink
{
    int fd = -1;
    // Holds the last failure, with its errno, until libzip asks for it through ZIP_SOURCE_ERROR.
    zip_error_t error {};
};

zip_int64_t sinkCallback(void* state, void* data, zip_uint64_t length, zip_source_cmd_t command)
{
    auto* sink = static_cast<FileSink*>(state);
    // Records the libzip code together with the current errno, so the message can carry the
    // system's reason, and gives libzip the -1 of a failed command.
    const auto fail = [sink](int zipError) {
        zip_error_set(&sink->error, zipError, errno);
        return zip_int64_t(-1);
    };
    switch (static_cast<int>(command)) {
    case ZIP_SOURCE_SUPPORTS:
        // zip_close() asks for reading seeks too, though a new archive is never read.
        return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
            ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, ZIP_SOURCE_BEGIN_WRITE, ZIP_SOURCE_COMMIT_WRITE,
            ZIP_SOURCE_ROLLBACK_WRITE, ZIP_SOURCE_WRITE, ZIP_SOURCE_SEEK_WRITE, ZIP_SOURCE_TELL_WRITE,
            ZIP_SOURCE_REMOVE, ZIP_SOURCE_SEEK, ZIP_SOURCE_TELL, ZIP_SOURCE_GET_FILE_ATTRIBUTES, zip_source_cmd_t(-1));
    // The target is reported as an empty archive of size 0, so opening it with ZIP_TRUNCATE finds
    // no old entries.
    case ZIP_SOURCE_STAT: {
        auto* stat = ZIP_SOURCE_GET_ARGS(zip_stat_t, data, length, &sink->error);
        if (stat == nullptr)
            return -1;
        zip_stat_init(stat);
        stat->size = 0;
        stat->valid |= ZIP_STAT_SIZE;
        return sizeof(zip_stat_t);
    }
    // Reading ends at once with 0 bytes, and these commands need no work; the sink itself is
    // deleted by the ZipWriter, not here.
    case ZIP_SOURCE_OPEN:
    case ZIP_SOURCE_CLOSE:
    case ZIP_SOURCE_READ:
    case ZIP_SOURCE_FREE:
    case ZIP_SOURCE_ROLLBACK_WRITE:
    case ZIP_SOURCE_REMOVE:
        return 0;
    case ZIP_SOURCE_ERROR:
        return zip_error_to_data(&sink->error, data, length);
    // Writing always restarts at offset 0 of an emptied file, whatever the file held before.
    case ZIP_SOURCE_BEGIN_WRITE:
        if (::ftruncate(sink->fd, 0) != 0 || ::lseek(sink->fd, 0, SEEK_SET) != 0)
            return fail(ZIP_ER_WRITE);
        return 0;
    case ZIP_SOURCE_WRITE: {
        const char* bytes = static_cast<const char*>(data);
        zip_uint64_t written = 0;
        // write() may take fewer bytes than asked or be interrupted, so the rest is resent and
        // EINTR retried; a result of 0 counts as failure, so the loop cannot spin. 10000 bytes
        // taken as 8192 and then 1808 return 10000.
        while (written < length) {
            const ssize_t n = ::write(sink->fd, bytes + written, length - written);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return fail(ZIP_ER_WRITE);
            written += zip_uint64_t(n);
        }
        return zip_int64_t(written);
    }
    case ZIP_SOURCE_SEEK_WRITE: {
        auto* seek = ZIP_SOURCE_GET_ARGS(zip_source_args_seek_t, data, length, &sink->error);
        if (seek == nullptr)
            return -1;
        if (::lseek(sink->fd, seek->offset, seek->whence) < 0)
            return fail(ZIP_ER_SEEK);
        return 0;
    }
    case ZIP_SOURCE_TELL_WRITE: {
        const off_t at = ::lseek(sink->fd, 0, SEEK_CUR);
        return at < 0 ? fail(ZIP_ER_TELL) : zip_int64_t(at);
    }
    case ZIP_SOURCE_COMMIT_WRITE:
        // The owner syncs the file before it takes the target's name.
        return 0;
    // Any other command fails with no system error.
    default:
        zip_error_set(&sink->error, ZIP_ER_OPNOTSUPP, 0);
        return -1;
    }
}

} // namespace

ZipWriter::ZipWriter(const QString& path)
{
    // Without O_CREAT the file must already exist; O_RDWR because the sink both truncates it and
    // seeks in it.
    m_fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CLOEXEC);
    if (m_fd < 0) {
        m_error = QString::fromLocal8Bit(strerror(errno));
        return;
    }
    auto* sink = new FileSink {m_fd, {}};
    zip_error_init(&sink->error);
    zip_error_t error;
    zip_error_init(&error);
    // The sink lives as long as the source: freed by ZIP_SOURCE_FREE's owner below.
    zip_source_t* source = zip_source_function_create(sinkCallback, sink, &error);
    if (source == nullptr) {
        delete sink;
        m_error = QString::fromUtf8(zip_error_strerror(&error));
        zip_error_fini(&error);
        return;
    }
    // Kept so the destructor deletes the sink once the archive is gone, after success and after a
    // failed open alike.
    m_sink = sink;
    m_archive = zip_open_from_source(source, ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (m_archive == nullptr) {
        // After a failed open the source is still ours and is freed here; m_archive stays null, so
        // the add methods return false.
        zip_source_free(source);
        m_error = QString::fromUtf8(zip_error_strerror(&error));
    }
    zip_error_fini(&error);
}

// The archive goes first, since freeing its source still calls the sink; only then the sink and
// the descriptor it writes to.
ZipWriter::~ZipWriter()
{
    if (m_archive != nullptr)
        zip_discard(m_archive);
    delete static_cast<FileSink*>(m_sink);
    if (m_fd >= 0)
        ::close(m_fd);
}

bool ZipWriter::added(qint64 index, Compression compression)
{
    if (index < 0
        || zip_set_file_compression(
               m_archive, zip_uint64_t(index), compression == Compression::Store ? ZIP_CM_STORE : ZIP_CM_DEFLATE, 0)
            != 0) {
        m_error = QString::fromUtf8(zip_strerror(m_archive));
        return false;
    }
    return true;
}

bool ZipWriter::addData(const QString& name, const QByteArray& data, Compression compression)
{
    if (m_archive == nullptr)
        return false;
    // The bytes must stay put until zip_close() reads them; a std::list never moves its elements,
    // so the pointer given to libzip stays valid.
    const QByteArray& kept = m_buffers.emplace_back(data);
    zip_source_t* source = zip_source_buffer(m_archive, kept.constData(), zip_uint64_t(kept.size()), 0);
    if (source == nullptr) {
        m_error = QString::fromUtf8(zip_strerror(m_archive));
        return false;
    }
    const zip_int64_t index = zip_file_add(m_archive, name.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8);
    // A failed add leaves the source ours, so it is freed; added() then reports the failure from
    // the negative index.
    if (index < 0)
        zip_source_free(source);
    return added(index, compression);
}

bool ZipWriter::addFile(const QString& name, const QString& file, Compression compression)
{
    if (m_archive == nullptr)
        return false;
    zip_source_t* source = zip_source_file(m_archive, QFile::encodeName(file).constData(), 0, -1);
    if (source == nullptr) {
        m_error = QString::fromUtf8(zip_strerror(m_archive));
        return false;
    }
    const zip_int64_t index = zip_file_add(m_archive, name.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8);
    if (index < 0)
        zip_source_free(source);
    return added(index, compression);
}

bool ZipWriter::finish(const std::stop_token& stop, const Progress& progress)
{
    if (m_archive == nullptr)
        return false;
    // Lives in this frame: the callbacks get its address and are unregistered or freed with the
    // archive before the call returns.
    CallbackState state {&stop, &progress};
    zip_register_cancel_callback_with_state(
        m_archive,
        [](zip_t*, void* data) -> int { return static_cast<CallbackState*>(data)->stop->stop_requested() ? 1 : 0; },
        nullptr, &state);
    if (progress)
        zip_register_progress_callback_with_state(
            m_archive, 0.01,
            [](zip_t*, double done, void* data) { (*static_cast<CallbackState*>(data)->progress)(done); }, nullptr,
            &state);
    if (zip_close(m_archive) != 0) {
        m_error = QString::fromUtf8(zip_strerror(m_archive));
        // Still ours, discarded with this object; the callbacks' state goes now.
        zip_register_cancel_callback_with_state(m_archive, nullptr, nullptr, nullptr);
        zip_register_progress_callback_with_state(m_archive, 0.01, nullptr, nullptr, nullptr);
        return false;
    }
    // A successful zip_close() also frees the archive, so the destructor must not discard it
    // again.
    m_archive = nullptr;
    // A stop requested after libzip's last cancel check still counts as cancelled, though the file
    // is complete.
    return !stop.stop_requested();
}
