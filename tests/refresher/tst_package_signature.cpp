// The program files of a package must carry an Ed25519 signature by the trusted key.
#include "package_fixture.h"
#include "package_signature.h"

#include <QTemporaryDir>
#include <QtTest>

class TestPackageSignature : public QObject {
    Q_OBJECT
    const QByteArray elf = QByteArray("\x7f" "ELF") + QByteArray(200, 'e');

private slots:
    void executables_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("executable");
        QTest::newRow("elf without x bit") << elf << 0644 << true;
        QTest::newRow("script") << QByteArray("#!/bin/sh\necho\n") << 0644 << true;
        QTest::newRow("x bit") << QByteArray("data") << 0755 << true;
        QTest::newRow("data") << QByteArray("data") << 0644 << false;
    }
    void executables()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, mode);
        QFETCH(bool, executable);
        QTemporaryDir tmp;
        QVERIFY(write_file(tmp.filePath("f"), bytes, mode));
        QCOMPARE(is_executable_file(tmp.filePath("f")), executable);
    }

    void verify_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("bad");
        QTest::newRow("all signed") << "" << int(SIG_OK) << "";
        QTest::newRow("signature missing") << "drop sig" << int(SIG_BAD_FILE) << "stratdesk";
        QTest::newRow("other key") << "other key" << int(SIG_BAD_FILE) << "stratdesk";
        QTest::newRow("file changed") << "tamper" << int(SIG_BAD_FILE) << "stratdesk";
        QTest::newRow("signature cut") << "cut sig" << int(SIG_BAD_FILE) << "stratdesk";
        QTest::newRow("unsigned script") << "script" << int(SIG_BAD_FILE) << "run.sh";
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
        QVERIFY(write_file(tmp.filePath("readme.txt"), "no signature needed"));
        QVERIFY(key.sign_file(exe));
        QByteArray pem = key.public_pem();
        if (change == "drop sig")
            QFile::remove(exe + ".sig");
        if (change == "other key")
            QVERIFY(other.sign_file(exe));
        if (change == "tamper")
            QVERIFY(write_file(exe, elf + "x", 0755));
        if (change == "cut sig")
            QVERIFY(write_file(exe + ".sig", read_file(exe + ".sig").left(63)));
        if (change == "script")
            QVERIFY(write_file(tmp.filePath("run.sh"), "#!/bin/sh\n"));
        if (change == "no key")
            pem = "-----BEGIN PUBLIC KEY-----\nnot a key\n-----END PUBLIC KEY-----\n";
        QString bad_name;
        QCOMPARE(verify_package_signatures(tmp.path(), pem, &bad_name), result);
        QCOMPARE(bad_name, bad);
    }

    void public_key_file()
    {
        SigningKey key;
        QTemporaryDir tmp;
        QVERIFY(read_public_key(tmp.filePath("missing.pub")).isEmpty());
        QVERIFY(write_file(tmp.filePath("k.pub"), key.public_pem()));
        QCOMPARE(read_public_key(tmp.filePath("k.pub")), key.public_pem());
    }
};

QTEST_GUILESS_MAIN(TestPackageSignature)
#include "tst_package_signature.moc"
