// The phone login's decisions from tables: hit areas of the picture, the remembered number, the
// version check, the request bytes, the meaning of the answers, and the hardware-address choice.
#include "fixed_text.h"
#include "hw_address.h"
#include "phone_login.h"
#include "settings.h"
#include "temp_app_dir.h"

#include <QRegularExpression>
#include <QtTest>
#include <cstring>

// Checks the decision functions behind the phone login directly, with no server or window.
// Typed-in tables feed one checking slot each: Qt Test runs a slot once for every row added by the
// slot whose name ends in _data, and the column names must match those fetched. Answers and
// expected request bytes are built by small helpers, so the tables hold plain numbers and texts.
// The settings rows share no state, since each works in a temporary directory of its own. The
// metatype declarations let the project's own types serve as column types.
Q_DECLARE_METATYPE(HitArea)
Q_DECLARE_METATYPE(RouteRow)
Q_DECLARE_METATYPE(AddrRow)
Q_DECLARE_METATYPE(IfaceRow)

namespace {

// Builds a server answer as the evaluators receive it: zeroed first, so nothing undefined is left
// in the struct, with the text converted to GBK as on the wire. The version is a fixed filler
// value that no table row varies.
SHOUJI_LOGIN_RESPONSE answer(int32_t logged_in, int32_t status, const QString &text)
{
    SHOUJI_LOGIN_RESPONSE r;
    std::memset(&r, 0, sizeof r);
    r.logged_in = logged_in;
    r.status = status;
    set_fixed_gbk(r.message, sizeof r.message, to_gbk(text));
    r.version = 9;
    return r;
}

// Takes the whole struct, padding included, so comparing the result with a hand-built byte string
// also pins the size and the offset of each field.
QByteArray bytes_of(const SHOUJI_LOGIN_REQUEST &r) { return QByteArray(reinterpret_cast<const char *>(&r), sizeof r); }

// Pads a text with zero bytes to the width of a fixed field. The text must not be longer than
// size, or the count of zeros goes negative.
QByteArray field(const QByteArray &text, int size)
{
    return text + QByteArray(size - text.size(), '\0');
}

// Writes the four bytes in little-endian order whatever the host's order, so 1 becomes 01 00 00
// 00.
QByteArray le32(int32_t v)
{
    QByteArray b(4, '\0');
    qToLittleEndian<qint32>(v, b.data());
    return b;
}

// The hint that is shown as a second message, after the server's own text, when that text says the
// number is not registered.
const QString kReg = QStringLiteral("未注册,请扫码下载APP完成注册");

}  // namespace

class TestPhoneLogic : public QObject {
    Q_OBJECT
private slots:
    void hit_areas_data();
    void hit_areas();
    void remembered_number_data();
    void remembered_number();
    void version_check_data();
    void version_check();
    void request_bytes();
    void code_answers_data();
    void code_answers();
    void login_answers_data();
    void login_answers();
    void message_read_with_its_bound();
    void hw_address_data();
    void hw_address();
    void random_fallback_format();
    void proc_net_route();
};

// The points sit on or just past the edges, and the edges themselves count as inside. Close still
// holds x 626 but not 627, and Register still holds y 314 but not 315.
void TestPhoneLogic::hit_areas_data()
{
    QTest::addColumn<QPoint>("pos");
    QTest::addColumn<HitArea>("area");
    QTest::newRow("close corner in") << QPoint(626, 29) << HitArea::Close;
    QTest::newRow("close corner out") << QPoint(627, 29) << HitArea::None;
    QTest::newRow("close top left") << QPoint(603, 8) << HitArea::Close;
    // A gap separates the two icons: Settings still holds x 599, Close holds 603, and 601 between
    // them belongs to neither.
    QTest::newRow("between icons") << QPoint(601, 20) << HitArea::None;
    QTest::newRow("settings right") << QPoint(599, 29) << HitArea::Settings;
    QTest::newRow("settings left") << QPoint(574, 8) << HitArea::Settings;
    QTest::newRow("settings above") << QPoint(580, 7) << HitArea::None;
    QTest::newRow("register left top") << QPoint(96, 300) << HitArea::Register;
    QTest::newRow("register right bottom") << QPoint(305, 314) << HitArea::Register;
    QTest::newRow("register below") << QPoint(200, 315) << HitArea::None;
    QTest::newRow("login button") << QPoint(200, 260) << HitArea::None;
}

void TestPhoneLogic::hit_areas()
{
    QFETCH(QPoint, pos);
    QFETCH(HitArea, area);
    QCOMPARE(hit_area(pos), area);
}

// A null stored text means that nothing is written beforehand. The plain literals become QString
// values, and "" gives an empty text that is not null, which is how an empty field differs from no
// stored number.
void TestPhoneLogic::remembered_number_data()
{
    QTest::addColumn<QString>("stored");  // number in para.ini before
    QTest::addColumn<int>("flag");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("flag_after");
    QTest::addColumn<QString>("number_after");  // "-" = no key
    QTest::newRow("remember typed") << QString() << 1 << "13800138000" << "1" << "13800138000";
    QTest::newRow("remember replaces") << "13900139000" << 1 << "13800138000" << "1" << "13800138000";
    // Saving with the box ticked and the field empty must not wipe the number: 13900139000 is
    // still there afterwards.
    QTest::newRow("remember empty field keeps old") << "13900139000" << 1 << "" << "1" << "13900139000";
    QTest::newRow("checked empty stores no number") << QString() << 1 << "" << "1" << "-";
    QTest::newRow("unticked removes number") << "13900139000" << 0 << "13800138000" << "0" << "-";
}

void TestPhoneLogic::remembered_number()
{
    QFETCH(QString, stored);
    QFETCH(int, flag);
    QFETCH(QString, field);
    QFETCH(QString, flag_after);
    QFETCH(QString, number_after);
    // Made anew for each row, before the first read of the settings, so the two checks below find
    // no keys left by the row before.
    TempAppDir dir;
    QCOMPARE(read_shouji_settings().save, 0);  // missing keys read as 0 and empty
    QVERIFY(read_shouji_settings().number.isEmpty());
    // Tests for null, not for empty. The flag is written as 1 along with the number, so the
    // unticked row really sees it change to 0.
    if (!stored.isNull()) {
        ini_write(IniFile::Para, QStringLiteral("/LOGIN_SHOUJI/save_shoujihao"), QStringLiteral("1"));
        ini_write(IniFile::Para, QStringLiteral("/LOGIN_SHOUJI/shoujihao"), stored);
    }
    save_shouji_settings(flag, field);
    QCOMPARE(ini_value(IniFile::Para, QStringLiteral("/LOGIN_SHOUJI/save_shoujihao")).toString(), flag_after);
    const QVariant number = ini_value(IniFile::Para, QStringLiteral("/LOGIN_SHOUJI/shoujihao"));
    QCOMPARE(number.isValid() ? number.toString() : QStringLiteral("-"), number_after);
    // Reads back through the program's own reader as well as the raw keys, so writer and reader
    // must agree on them. A missing number comes back as an empty text.
    const ShoujiSettings back = read_shouji_settings();
    QCOMPARE(back.save, flag);
    QCOMPARE(back.number, number_after == QLatin1String("-") ? QString() : number_after);
}

// A version is accepted only when all three servers report the same one, it is not zero and it is
// greater than the local one. A zero stands for a server that gave no version.
void TestPhoneLogic::version_check_data()
{
    QTest::addColumn<int>("v0");
    QTest::addColumn<int>("v1");
    QTest::addColumn<int>("v2");
    QTest::addColumn<int>("local");
    QTest::addColumn<bool>("accepts");
    QTest::newRow("all newer") << 12 << 12 << 12 << 11 << true;
    QTest::newRow("one unreachable") << 12 << 12 << 0 << 11 << false;
    QTest::newRow("one differs") << 12 << 13 << 12 << 11 << false;
    QTest::newRow("first differs") << 13 << 12 << 12 << 11 << false;
    QTest::newRow("equal to local") << 12 << 12 << 12 << 12 << false;
    QTest::newRow("older") << 12 << 12 << 12 << 13 << false;
    QTest::newRow("all zero") << 0 << 0 << 0 << 0 << false;
    // With local -1 the three zeros agree and are greater than the local version, so only the rule
    // against zero can refuse them.
    QTest::newRow("all zero, local negative") << 0 << 0 << 0 << -1 << false;
}

void TestPhoneLogic::version_check()
{
    QFETCH(int, v0);
    QFETCH(int, v1);
    QFETCH(int, v2);
    QFETCH(int, local);
    QFETCH(bool, accepts);
    const int32_t versions[3] = {v0, v1, v2};
    QCOMPARE(version_check_accepts(versions, local), accepts);
}

void TestPhoneLogic::request_bytes()
{
    const PhoneRequest req{QStringLiteral("13800138000"), QStringLiteral("123456"), QStringLiteral("AA:BB:CC:DD:EE:FF")};
    const QByteArray code_req = bytes_of(build_shouji_request(req, SHOUJI_MODE_SEND_CODE));
    // The request for a code leaves the code field all zero although the caller passed 123456; the
    // login request below carries it. The mode closes the struct: 1 asks for a code, 2 logs in.
    QCOMPARE(code_req, field("13800138000", 16) + field("", 16) + field("AA:BB:CC:DD:EE:FF", 32) + le32(1));
    const QByteArray login_req = bytes_of(build_shouji_request(req, SHOUJI_MODE_LOGIN));
    QCOMPARE(login_req, field("13800138000", 16) + field("123456", 16) + field("AA:BB:CC:DD:EE:FF", 32) + le32(2));

    // Texts longer than a field are cut so that the terminating zero stays inside.
    const PhoneRequest longer{QStringLiteral("12345678901234567890"), QStringLiteral("1234567890123456789"),
                              QString(40, QLatin1Char('M'))};
    // The offsets follow from the field widths 16, 16 and 32, which puts the mode at byte 64. The
    // 20 digits of the number are cut to 15 plus a zero, and the 40 letters to 31 plus a zero.
    const QByteArray cut = bytes_of(build_shouji_request(longer, SHOUJI_MODE_LOGIN));
    QCOMPARE(cut.mid(0, 16), field("123456789012345", 16));
    QCOMPARE(cut.mid(16, 16), field("123456789012345", 16));
    QCOMPARE(cut.mid(32, 32), field(QByteArray(31, 'M'), 32));
    QCOMPARE(cut.mid(64, 4), le32(2));
}

// Success needs both status 1 and the words that a code was sent, found anywhere in the text.
// Everything else gives -2. The server's text is always the first message, and some refusals add a
// second.
void TestPhoneLogic::code_answers_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("result");
    QTest::addColumn<QStringList>("shown");
    const QString sent = QStringLiteral("您好,验证码已发送,请查收");
    QTest::newRow("sent among other words") << 1 << sent << 0 << QStringList{sent};
    QTest::newRow("status 1 without the words") << 1 << QStringLiteral("发送成功") << -2 << QStringList{QStringLiteral("发送成功")};
    QTest::newRow("words without status 1") << 0 << sent << -2 << QStringList{sent};
    QTest::newRow("not registered") << 0 << QStringLiteral("该手机号未注册") << -2
                                    << QStringList{QStringLiteral("该手机号未注册"), kReg};
    // The text is looked at before the status: the unregistered hint takes the place of the post
    // error message that -1 would otherwise add.
    QTest::newRow("not registered beats -1") << -1 << QStringLiteral("未注册") << -2 << QStringList{QStringLiteral("未注册"), kReg};
    QTest::newRow("not registered beats -2") << -2 << QStringLiteral("未注册") << -2 << QStringList{QStringLiteral("未注册"), kReg};
    QTest::newRow("post error") << -1 << QStringLiteral("x") << -2 << QStringList{QStringLiteral("x"), QStringLiteral("post 请求出错")};
    // An empty server text still takes its place as the first message, so the list has two entries
    // here.
    QTest::newRow("post failed") << -2 << QString() << -2 << QStringList{QString(), QStringLiteral("post 请求失败")};
    QTest::newRow("other status keeps the text") << 7 << QStringLiteral("稍后再试") << -2 << QStringList{QStringLiteral("稍后再试")};
}

void TestPhoneLogic::code_answers()
{
    QFETCH(int, status);
    QFETCH(QString, text);
    QFETCH(int, result);
    QFETCH(QStringList, shown);
    // The logged_in argument stays 0 throughout, so status and text alone decide the outcome.
    const ShoujiOutcome out = evaluate_code_answer(answer(0, status, text));
    QCOMPARE(out.result, result);
    QCOMPARE(out.messages, shown);
}

// Unlike the answer to a code request, the success text must match exactly, and status must be 1.
// Any other answer gives -4 with the server's text.
void TestPhoneLogic::login_answers_data()
{
    QTest::addColumn<int>("logged_in");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("result");
    QTest::addColumn<QStringList>("shown");
    const QString ok = QStringLiteral("成功");
    QTest::newRow("success") << 0 << 1 << ok << 0 << QStringList{ok};
    QTest::newRow("success plus a character") << 0 << 1 << QStringLiteral("成功!") << -4 << QStringList{QStringLiteral("成功!")};
    QTest::newRow("success text, status 0") << 0 << 0 << ok << -4 << QStringList{ok};
    QTest::newRow("wrong code") << 0 << 0 << QStringLiteral("验证码错误") << -4 << QStringList{QStringLiteral("验证码错误")};
    // A set logged_in flag outranks even a successful status and text: the result is -3, and a
    // fixed message replaces the server's.
    QTest::newRow("logged in elsewhere") << 1 << 1 << ok << -3 << QStringList{QStringLiteral("用户已登录！")};
    QTest::newRow("logged in, any status") << 1 << -9 << QStringLiteral("x") << -3 << QStringList{QStringLiteral("用户已登录！")};
}

void TestPhoneLogic::login_answers()
{
    QFETCH(int, logged_in);
    QFETCH(int, status);
    QFETCH(QString, text);
    QFETCH(int, result);
    QFETCH(QStringList, shown);
    const ShoujiOutcome out = evaluate_login_answer(answer(logged_in, status, text));
    QCOMPARE(out.result, result);
    QCOMPARE(out.messages, shown);
}

void TestPhoneLogic::message_read_with_its_bound()
{
    SHOUJI_LOGIN_RESPONSE r;
    // A reader that looked for a terminating zero would run on into the version field and return
    // more than 128 letters.
    std::memset(&r, 'A', sizeof r);  // no terminator anywhere; the version field follows
    QCOMPARE(shouji_message(r), QString(128, QLatin1Char('A')));
    // GBK is decoded: 64 two-byte characters fill the field exactly.
    const QString wide(64, QChar(0x4E2D));
    // Guards the copy below, which reads exactly 128 bytes from the converted text.
    QVERIFY(to_gbk(wide).size() == 128);
    // Only the message is overwritten. The bytes after it are still the letter A, so the field is
    // again followed by no zero.
    std::memcpy(r.message, to_gbk(wide).constData(), 128);
    QCOMPARE(shouji_message(r), wide);
}

// The choice runs through three tables: the default route with the smallest metric names an
// interface index, the index gives an IPv4 address, and the adapter listing that address gives the
// hardware address. If any link fails, the first usable adapter is taken.
void TestPhoneLogic::hw_address_data()
{
    QTest::addColumn<QVector<RouteRow>>("routes");
    QTest::addColumn<QVector<AddrRow>>("addrs");
    QTest::addColumn<QVector<IfaceRow>>("ifaces");
    QTest::addColumn<QString>("chosen");

    const QString eth = QStringLiteral("00:11:22:33:44:55"), wlan = QStringLiteral("66:77:88:99:AA:BB");
    const QString lo = QStringLiteral("00:00:00:00:00:00");
    const RouteRow lan{0xC0A80100u, 0xFFFFFF00u, 2, 0};
    const QVector<AddrRow> addrs{{QStringLiteral("127.0.0.1"), 1}, {QStringLiteral("192.168.1.5"), 2},
                                 {QStringLiteral("10.0.0.7"), 3}};
    const QVector<IfaceRow> ifaces{{lo, {QStringLiteral("127.0.0.1"), QStringLiteral("::1")}, true},
                                   {eth, {QStringLiteral("192.168.1.5")}, false},
                                   {wlan, {QStringLiteral("fe80::1"), QStringLiteral("10.0.0.7")}, false}};

    QTest::newRow("default route wins over the first adapter")
        << QVector<RouteRow>{lan, {0, 0, 3, 0}} << addrs << ifaces << wlan;
    QTest::newRow("smaller metric wins")
        << QVector<RouteRow>{{0, 0, 2, 25}, {0, 0, 3, 10}} << addrs << ifaces << wlan;
    QTest::newRow("equal metrics: earlier row")
        << QVector<RouteRow>{{0, 0, 2, 10}, {0, 0, 3, 10}} << addrs << ifaces << eth;
    // Read as a signed number, 0xFFFFFFF0 would be -16 and beat 5, and eth would be chosen.
    QTest::newRow("metrics compare unsigned")
        << QVector<RouteRow>{{0, 0, 2, 0xFFFFFFF0u}, {0, 0, 3, 5}} << addrs << ifaces << wlan;
    QTest::newRow("no default route: first 17-character adapter, loopback skipped")
        << QVector<RouteRow>{lan} << addrs << ifaces << eth;
    // The fallback takes only addresses of 17 characters, six pairs and five separators. The 23
    // characters here are eight pairs and seven separators.
    QTest::newRow("no route: empty and 23-character addresses passed over")
        << QVector<RouteRow>{}
        << addrs
        << QVector<IfaceRow>{{QString(), {}, false}, {QStringLiteral("00:11:22:33:44:55:66:77"), {}, false}, {wlan, {}, false}}
        << wlan;
    // Interface 9 has no row in the address table, so the chain breaks at its second step.
    QTest::newRow("route on an interface without address: fallback")
        << QVector<RouteRow>{{0, 0, 9, 0}} << addrs << ifaces << eth;
    QTest::newRow("route through loopback never counts")
        << QVector<RouteRow>{{0, 0, 1, 0}} << addrs << ifaces << eth;
    // The loopback flag is off here and the route does lead to this adapter, so only its all-zero
    // address rules it out.
    QTest::newRow("all-zero adapter never counts")
        << QVector<RouteRow>{{0, 0, 2, 0}} << addrs
        << QVector<IfaceRow>{{lo, {QStringLiteral("192.168.1.5")}, false}, {wlan, {}, false}} << wlan;
    QTest::newRow("address compared as text, IPv6 never matches")
        << QVector<RouteRow>{{0, 0, 3, 0}} << QVector<AddrRow>{{QStringLiteral("10.0.0.7"), 3}}
        << QVector<IfaceRow>{{eth, {QStringLiteral("10.0.0.70"), QStringLiteral("::ffff:10.0.0.7")}, false},
                             {wlan, {QStringLiteral("10.0.0.7")}, false}}
        << wlan;
    // The fallback would give wlan, the first adapter, so eth can only come from the route with
    // the later match replacing the earlier.
    QTest::newRow("the last matching adapter wins")
        << QVector<RouteRow>{{0, 0, 3, 0}} << addrs
        << QVector<IfaceRow>{{wlan, {QStringLiteral("10.0.0.7")}, false}, {eth, {QStringLiteral("10.0.0.7")}, false}}
        << eth;
    // With neither a route nor a usable adapter the result is an empty text, which a caller must
    // be ready for.
    QTest::newRow("nothing usable")
        << QVector<RouteRow>{} << QVector<AddrRow>{}
        << QVector<IfaceRow>{{lo, {QStringLiteral("127.0.0.1")}, true}, {QString(), {}, false}} << QString();
}

void TestPhoneLogic::hw_address()
{
    QFETCH(QVector<RouteRow>, routes);
    QFETCH(QVector<AddrRow>, addrs);
    QFETCH(QVector<IfaceRow>, ifaces);
    QFETCH(QString, chosen);
    QCOMPARE(choose_hw_address(routes, addrs, ifaces), chosen);
}

void TestPhoneLogic::random_fallback_format()
{
    const QString a = getMAC();
    // This address is joined with hyphens, while the adapter rows above use colons. Both forms are
    // 17 characters long.
    QVERIFY2(QRegularExpression(QStringLiteral("^([0-9A-F]{2}-){5}[0-9A-F]{2}$")).match(a).hasMatch(), qPrintable(a));
    QCOMPARE(getMAC(), a);  // seeded with the process id
    const QString chosen = find_local_mac();
    // The address depends on the machine running the test, so only its length and its not being
    // all zero can be checked.
    QVERIFY(chosen.size() == 17);
    QVERIFY(chosen != QStringLiteral("00:00:00:00:00:00"));
}

// The kernel's table prints addresses as hex words in the byte order of a little-endian machine,
// so 000200C0 stands for the bytes C0 00 02 00. The parser must turn them round, while the metric
// is read as a decimal number.
void TestPhoneLogic::proc_net_route()
{
    const QByteArray text =
        "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n"
        "eth0\t00000000\t010200C0\t0003\t0\t0\t100\t00000000\t0\t0\t0\n"
        "eth0\t000200C0\t00000000\t0001\t0\t0\t0\t00FFFFFF\t0\t0\t0\n"
        "wlan0\t00000000\t0101A8C0\t0002\t0\t0\t5\t00000000\t0\t0\t0\n"  // not up
        "tun0\t00000000\t00000000\t0001\t0\t0\t50\t00000000\t0\t0\t0\n";
    // The name lookup is passed in, so the test needs no such interfaces on the machine. Names it
    // does not know get index 0.
    const QVector<RouteRow> rows = parse_proc_net_route(text, [](const QString &name) {
        return name == QLatin1String("eth0") ? 2 : name == QLatin1String("tun0") ? 7 : 0;
    });
    // Four data lines give three rows: the wlan0 line lacks the lowest flag bit and is dropped.
    // Its metric 5 would otherwise beat the others.
    QCOMPARE(rows.size(), 3);
    QCOMPARE(rows[0].if_index, 2);
    QCOMPARE(rows[0].metric, 100u);
    QCOMPARE(rows[1].destination, 0xC0000200u);  // 192.0.2.0
    QCOMPARE(rows[1].mask, 0xFFFFFF00u);
    // The tun0 route has no gateway, yet it counts as a default route because destination and mask
    // are zero.
    QCOMPARE(default_route_interface(rows), 7);  // metric 50 beats 100
    // A text without even the heading line gives no rows, although this lookup would accept any
    // name.
    QCOMPARE(parse_proc_net_route(QByteArray(), [](const QString &) { return 1; }).size(), 0);
}

// Runs with a QCoreApplication only, so the test needs no display.
QTEST_GUILESS_MAIN(TestPhoneLogic)
#include "tst_phone_logic.moc"
