/*
 * Reads the login result file and builds its payload. ReadLoginResultFile reads the saved bytes,
 * unpacks the container and passes the payload to ParseLoginResult, which checks the group and
 * kind bytes and then reads the three texts at their fixed record offsets. BuildLoginResultPayload
 * writes the same header and record. The caller's record changes only when a parse succeeds.
 */
#include "records/uLoginResult.h"

#include "base/AtomicFile.h"
#include "base/ByteReader.h"
#include "container/uF10DataTypes.h"
#include "container/uZLibCompress.h"

bool ParseLoginResult(const std::vector<uint8_t>& Payload, TLoginResultRec& Rec) {
    TByteReader r(Payload);
    // Bytes 9 and 10 of the 11-byte header hold the group and kind; no other header byte is read.
    r.Seek(9);
    const uint8_t group = r.U8();
    const uint8_t kind = r.U8();
    if (group != LoginResultGroup || kind != LoginResultKind) return false;
    const size_t rec = F10HeaderSize;
    // Each text is reached by a seek from the record's start at F10HeaderSize, so each read
    // depends only on its own offset, not on where the previous read stopped.
    r.Seek(rec + LoginBulletinTextOffset);
    Rec.BulletinText = r.Text(LoginBulletinTextWidth);
    r.Seek(rec + LoginBulletinUrlOffset);
    Rec.BulletinURL = r.Text(LoginBulletinUrlWidth);
    r.Seek(rec + LoginUserTextOffset);
    Rec.UserText = r.Text(LoginUserTextWidth);
    return true;
}

TLoginFileStatus ReadLoginResultFile(const std::string& FileName, TLoginResultRec& Rec) {
    if (!FileExists(FileName)) return TLoginFileStatus::Missing;
    std::vector<uint8_t> bytes;
    try {
        switch (ReadSavedFile(FileName, bytes)) {
        case TReadOutcome::Missing: return TLoginFileStatus::Missing;
        case TReadOutcome::Unreadable: return TLoginFileStatus::Unreadable;
        // An oversized file is treated as damaged data, so it falls into the deleting path below.
        case TReadOutcome::TooLarge: throw EF10DataError("too large");
        case TReadOutcome::Read: break;
        }
        std::vector<uint8_t> payload = UnpackContainer(bytes.data(), bytes.size());
        TLoginResultRec parsed;
        // A parse that returns false leaves the try block and reaches the deletion, just like
        // bytes that do not unpack.
        if (ParseLoginResult(payload, parsed)) {
            Rec = std::move(parsed);
            return TLoginFileStatus::Ok;
        }
    } catch (const EF10DataError&) {
    } catch (const std::exception&) {
        // No memory for it: the file may be good; it stays.
        return TLoginFileStatus::Unreadable;
    }
    // Only damaged bytes (or another header) cost the file.
    DeleteFileIfExists(FileName);
    return TLoginFileStatus::Damaged;
}

std::vector<uint8_t> BuildLoginResultPayload(const TLoginResultRec& Rec) {
    std::vector<uint8_t> out;
    WriteF10Header(out, 2, 0, LoginResultGroup, LoginResultKind);
    std::vector<uint8_t> rec;
    TByteWriter w(rec);
    w.Text(Rec.BulletinText, LoginBulletinTextWidth);
    w.Text(Rec.BulletinURL, LoginBulletinUrlWidth);
    w.Text(Rec.UserText, LoginUserTextWidth);
    // By the layout the three texts fill 713 bytes; zero-filling up to 1265 supplies the unread
    // tail, so the record always has its full size.
    rec.resize(LoginResultRecSize, 0);
    out.insert(out.end(), rec.begin(), rec.end());
    return out;
}
