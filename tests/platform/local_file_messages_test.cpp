// The one message for a local file a window could not use: each cause in Chinese, naming the file,
// never the reader's own words; a file that could not be read said once until it changes.
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QTemporaryDir>

#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "ServiceRecorders.h"
#include "base/AtomicFile.h"
#include "base/PayloadLimits.h"
#include "base/uFileLock.h"
#include "uLocalFileMessages.h"

namespace {

const std::string kFile = "/home/user/Tirrowan/System/Attention.our";

// The text without the file's name: what is left must hold no Latin letter.
QString WithoutName(const QString& Text) {
    QString rest = Text;
    rest.remove(QString::fromStdString(kFile));
    return rest;
}

TEST(LocalFileMessages, EveryCauseIsSaidInChineseNamingTheFile) {
    const struct {
        const char* what;
        std::exception_ptr error;
        const char* says;
    } cases[] = {
        {"damaged", std::make_exception_ptr(EF10DataError("payload length cannot be allocated")), "已损坏"},
        {"unreadable", std::make_exception_ptr(EFileReadError("watched funds file cannot be read")), "无法读取"},
        {"lock held", std::make_exception_ptr(EFileLockError("watched funds file is locked", false)), "正被其他程序写入"},
        {"no lock", std::make_exception_ptr(EFileLockError("watched funds file is locked", true)), "锁文件"},
        {"not written", std::make_exception_ptr(EFileWriteError("watched funds file cannot be written")), "无法写入"},
        {"other", std::make_exception_ptr(std::bad_alloc()), "无法处理"},
    };
    QStringList texts;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            std::rethrow_exception(c.error);
        } catch (const std::exception& e) {
            const QString text = LocalFileErrorText(kFile, e);
            EXPECT_TRUE(text.contains(QString::fromStdString(kFile))) << text.toStdString();
            EXPECT_TRUE(text.contains(QString::fromUtf8(c.says))) << text.toStdString();
            EXPECT_FALSE(WithoutName(text).contains(QRegularExpression(QStringLiteral("[A-Za-z]")))) << text.toStdString();
            EXPECT_FALSE(texts.contains(text)) << "two causes, one text";
            texts << text;
        }
    }
}

class SayOnce : public ::testing::Test {
protected:
    RecordingMessageService Messages;
    ScopedService<MessageService> Guard{&Messages};
    QTemporaryDir Dir;
    std::string File = Dir.path().toStdString() + "/Attention.our";
    int Said() const { return int(Messages.entries.size()); }
};

// A damaged file met again and again is said once; once its bytes change it is said again if it
// is still damaged; another file has its own message.
TEST_F(SayOnce, ADamagedFileIsSaidOnceUntilItChanges) {
    ASSERT_TRUE(WriteFileAtomic(File, std::vector<uint8_t>{0xFF, 0xFF, 0xFF, 0xFF, 1}));
    const EF10DataError damaged("payload length cannot be allocated");
    EXPECT_TRUE(SayLocalFileError(File, damaged));
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(SayLocalFileError(File, damaged));
    ASSERT_EQ(Said(), 1);
    EXPECT_EQ(Messages.entries[0].icon, MessageService::Icon::Error);
    EXPECT_EQ(Messages.entries[0].text, LocalFileErrorText(File, damaged));

    // The same file, now unreadable: another cause, said.
    EXPECT_TRUE(SayLocalFileError(File, EFileReadError("cannot be read")));
    EXPECT_FALSE(SayLocalFileError(File, EFileReadError("cannot be read")));
    // Damaged anew by another writer: said again.
    ASSERT_TRUE(WriteFileAtomic(File, std::vector<uint8_t>{0xFF, 0xFF, 0xFF, 0xFF, 2}));
    EXPECT_TRUE(SayLocalFileError(File, damaged));
    EXPECT_TRUE(SayLocalFileError(File + ".other", damaged));
    EXPECT_EQ(Said(), 4);
}

// A change the user asked for that could not be made is said each time it is asked for.
TEST_F(SayOnce, AFailedChangeIsSaidEachTime) {
    for (int i = 0; i < 2; ++i) {
        EXPECT_TRUE(SayLocalFileError(File, EFileLockError("locked", false)));
        EXPECT_TRUE(SayLocalFileError(File, EFileWriteError("not written")));
    }
    EXPECT_EQ(Said(), 4);
}

}  // namespace
