// The Dropbox client's replies: the lines of the Linux command socket and the binary reply
// of the Windows status pipe.
// Property: a socket reply gives the same answer however its bytes are cut into reads; an
// answer is a status only when the reply is "ok" with a known status word before "done"
// (2..5), and an error with a reason otherwise; a reply longer than the limit ends in an
// error. A pipe reply gives 0..5: its number plus 2 for the numbers -2..3, else 0.
#include "FuzzSupport.h"

#include "platform/linux/DropboxCommandSocket.h"
#include "platform/windows/DropboxPipe.h"

#include <QRegularExpression>

using namespace carrivane;

namespace {

// What the pipe's reply says, read independently: the bytes between the 4-byte header and
// the last byte as a whole decimal number with an optional minus sign.
int pipeIndex(QByteArrayView reply)
{
    if (reply.size() < 5)
        return 0;
    const QByteArrayView number = reply.sliced(4, reply.size() - 5);
    static const QRegularExpression re(QStringLiteral("^-?0*([0-9]{1,9})\\z"));
    const auto m = re.match(QString::fromLatin1(number));
    if (!m.hasMatch() || number.contains('\0'))
        return 0;
    const long n = (number.startsWith('-') ? -1 : 1) * m.captured(1).toLong();
    return n >= -2 && n <= 3 ? int(n) + 2 : 0;
}

void socketReply(QByteArrayView cuts, QByteArrayView reply)
{
    linuxplatform::CommandReply whole;
    whole.feed(reply);
    linuxplatform::CommandReply pieces;
    qsizetype at = 0;
    for (qsizetype i = 0; at < reply.size(); ++i) {
        const qsizetype n = cuts.isEmpty() ? 1 : 1 + quint8(cuts.at(i % cuts.size()));
        pieces.feed(reply.sliced(at, std::min(n, reply.size() - at)));
        at += n;
    }
    FUZZ_CHECK(whole.complete() == pieces.complete(), QStringLiteral("cut into reads, the reply ends elsewhere"));
    if (!whole.complete())
        return;
    const DropboxQueryResult a = whole.result(), b = pieces.result();
    FUZZ_CHECK(a.ok == b.ok && a.statusIndex == b.statusIndex && a.errorText == b.errorText,
               a.errorText + QStringLiteral(" / ") + b.errorText);

    // Independently: the lines before "done".
    const QByteArrayView considered = reply.first(std::min(reply.size(), linuxplatform::CommandReply::MaximumSize));
    QList<QByteArray> lines = considered.toByteArray().split('\n');
    lines.removeLast(); // not ended by a line feed
    const bool done = lines.contains("done");
    lines = lines.mid(0, lines.indexOf("done"));
    const bool tooLong = !done;
    int expected = -1;
    if (!tooLong && !lines.isEmpty() && lines.first() == "ok") {
        for (const QByteArray &l : lines) {
            const QList<QByteArray> parts = l.split('\t');
            if (parts.size() >= 2 && parts.first() == "status") {
                expected = linuxplatform::statusIndexForWord(QString::fromUtf8(parts.at(1)));
                break;
            }
        }
    }
    FUZZ_CHECK(a.ok == (expected >= 0), a.errorText);
    FUZZ_CHECK(a.ok ? a.statusIndex == expected && a.statusIndex >= 2 && a.statusIndex <= 5 : !a.errorText.isEmpty(),
               QString::number(a.statusIndex));
}

} // namespace

FUZZ_STARTS_QT_ONLY()

// Input: "P" and a pipe reply; or "S", a line of read sizes and a socket reply.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::Fields in(data, size);
    const QByteArrayView kind = in.next();
    if (kind == "P") {
        const QByteArrayView reply = in.rest();
        const int index = win32::decodeDropboxReply(reinterpret_cast<const std::uint8_t *>(reply.data()),
                                                    size_t(reply.size()));
        FUZZ_CHECK(index == pipeIndex(reply),
                   QStringLiteral("%1, read independently %2").arg(index).arg(pipeIndex(reply)));
        // The request for a path made of the same bytes carries it, cut to 262 characters.
        const QString path = QString::fromUtf8(reply);
        const auto request =
            win32::dropboxRequest(7, 9, {reinterpret_cast<const char16_t *>(path.utf16()), size_t(path.size())});
        FUZZ_CHECK(request.size() == 540 && request[0] == 0x02 && request[3] == 0x03 && request[12] == 1,
                   QStringLiteral("request header"));
        for (qsizetype i = 0; i < 262; ++i) {
            const char16_t c = char16_t(request[size_t(16 + 2 * i)] | (request[size_t(17 + 2 * i)] << 8));
            FUZZ_CHECK(c == (i < path.size() ? path.at(i).unicode() : 0), QStringLiteral("character %1").arg(i));
        }
    } else if (kind == "S") {
        const QByteArrayView cuts = in.next();
        socketReply(cuts, in.rest());
    }
    return 0;
}
