// Every file of a package must carry an Ed25519 signature by the trusted key, whatever its
// mode or name; anything but a plain file is refused.
#include "package_fixture.h"
#include "package_signature.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

// Table-driven: each row of verify_data names one change, and verify builds a correctly signed
// folder, applies just that change and compares three outputs: the result code, the name reported
// as bad and the list of files. Because the starting folder is the one that passes as "all
// signed", a refusal can be put down to the change.
class TestPackageSignature : public QObject {
    Q_OBJECT
    const QByteArray elf = QByteArray("\x7f" "ELF") + QByteArray(200, 'e');

private slots:
    void verify_data()
    {
        // The change text selects a branch in verify; a text without a branch there would leave
        // the folder intact and so expect SIG_OK. The bad column is empty where no single file is
        // to blame, as with an unusable key.
        QTest::addColumn<QString>("change");
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("bad");
        QTest::newRow("all signed") << "" << int(SIG_OK) << "";
        QTest::newRow("signature missing") << "drop sig" << int(SIG_BAD_FILE) << "stratdesk";
        QTest::newRow("other key") << "other key" << int(SIG_BAD_FILE) << "stratdesk";
        QTest::newRow("file changed") << "tamper" << int(SIG_BAD_FILE) << "stratdesk";
        QTest::newRow("signature cut") << "cut sig" << int(SIG_BAD_FILE) << "stratdesk";
        QTest::newRow("unsigned script") << "script" << int(SIG_BAD_FILE) << "run.sh";
        QTest::newRow("unsigned text file") << "drop readme sig" << int(SIG_BAD_FILE) << "readme.txt";
        QTest::newRow("text in the program's place") << "text program" << int(SIG_BAD_FILE) << "stratdesk";
        QTest::newRow("unsigned para.ini") << "para.ini" << int(SIG_BAD_FILE) << "para.ini";
        QTest::newRow("sub-folder") << "folder" << int(SIG_NOT_A_FILE) << "a_sub";
        QTest::newRow("link") << "link" << int(SIG_NOT_A_FILE) << "link";
        QTest::newRow("no key") << "no key" << int(SIG_NO_KEY) << "";
    }
    void verify()
    {
        QFETCH(QString, change);
        QFETCH(int, result);
        QFETCH(QString, bad);
        SigningKey key, other;
        QTemporaryDir tmp;
        const QString exe = tmp.filePath("stratdesk");
        QVERIFY(write_file(exe, elf, 0755));
        QVERIFY(write_file(tmp.filePath("readme.txt"), "signed like the program"));
        QVERIFY(key.sign_file(exe));
        QVERIFY(key.sign_file(tmp.filePath("readme.txt")));
        // The public key is taken from key, so a signature made by other is well formed but does
        // not match it.
        QByteArray pem = key.public_pem();
        if (change == "drop sig")
            QFile::remove(exe + ".sig");
        if (change == "other key")
            QVERIFY(other.sign_file(exe));
        // The signature was made over the first 204 bytes (4 of ELF mark, 200 of filling); the
        // file now has 205, and the old signature stays beside it.
        if (change == "tamper")
            QVERIFY(write_file(exe, elf + "x", 0755));
        // One byte short of the 64 that a signature has.
        if (change == "cut sig")
            QVERIFY(write_file(exe + ".sig", read_file(exe + ".sig").left(63)));
        if (change == "script")
            QVERIFY(write_file(tmp.filePath("run.sh"), "#!/bin/sh\n"));
        if (change == "drop readme sig")
            QFile::remove(tmp.filePath("readme.txt.sig"));
        // Content, mode and signature change together: neither the missing ELF mark nor the
        // missing execute bit may excuse the program's file from the check.
        if (change == "text program") {
            QVERIFY(write_file(exe, "not a program\n", 0644));
            QFile::remove(exe + ".sig");
        }
        if (change == "para.ini")
            QVERIFY(write_file(tmp.filePath("para.ini"), "[update]\nip=203.0.113.9\n"));
        if (change == "folder") {
            QVERIFY(QDir(tmp.path()).mkdir("a_sub"));
            QVERIFY(write_file(tmp.filePath("a_sub/x"), "x"));
            // The inner file is signed, so the refusal can only come from the folder itself.
            QVERIFY(key.sign_file(tmp.filePath("a_sub/x")));
        }
        // The link leads to a signed file but has no signature of its own. SIG_NOT_A_FILE is
        // expected, not SIG_BAD_FILE, so the kind of entry has to be judged ahead of its
        // signature.
        if (change == "link")
            QVERIFY(QFile::link(tmp.filePath("readme.txt"), tmp.filePath("link")));
        // The PEM frame is right and its content is not, which must be reported as a missing key
        // and not blamed on a file.
        if (change == "no key")
            pem = "-----BEGIN PUBLIC KEY-----\nnot a key\n-----END PUBLIC KEY-----\n";
        QString bad_name;
        QStringList files;
        QCOMPARE(verify_package_signatures(tmp.path(), pem, &bad_name, &files), result);
        // On a refusal the list compared below must be empty, even if other files in the folder
        // had valid signatures.
        QCOMPARE(bad_name, bad);
        // The signatures are never among the files to install.
        QCOMPARE(files, (result == SIG_OK ? QStringList{"readme.txt", "stratdesk"} : QStringList{}));
    }

    void public_key_file()
    {
        SigningKey key;
        QTemporaryDir tmp;
        // A missing key file reads as empty; an existing one must come back byte for byte.
        QVERIFY(read_public_key(tmp.filePath("missing.pub")).isEmpty());
        QVERIFY(write_file(tmp.filePath("k.pub"), key.public_pem()));
        QCOMPARE(read_public_key(tmp.filePath("k.pub")), key.public_pem());
    }
};

QTEST_GUILESS_MAIN(TestPackageSignature)
#include "tst_package_signature.moc"
