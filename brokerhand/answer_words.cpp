#include "answer_words.h"

#include "confirmation.h"

#include <QRegularExpression>

namespace {

QRegularExpression re(const char *pattern) { return QRegularExpression(QString::fromUtf8(pattern)); }

// Full-width digits and letters as terminals type them ("６００００"), read as ASCII.
QString narrow(const QString &text) { return text.normalized(QString::NormalizationForm_KC); }

// What the first group captures at each of pattern's matches in text.
QStringList captured(const QRegularExpression &pattern, const QString &text)
{
    QStringList all;
    for (auto it = pattern.globalMatch(text); it.hasNext();)
        all << it.next().captured(1);
    return all;
}

// The pieces of a clause: no punctuation between a word and what it says of it.
#define NEAR "[^，。,;；:：！!？?]{0,6}"
// ... nor the terminal's answer: "接收委托应答失败" is no order's failure
#define OWN "(?:(?!应答|回报|回复|返回)[^，。,;；:：！!？?]){0,6}"

// "委托失败", "下单不成功", "当前时间不允许此类证券交易", "柜台返回错误：-130"
const QRegularExpression kFailure = re(
    "((委托|下单|报单|申报|订单|买入|卖出|提交|送单)" OWN "(失败|不成功|未成功|被拒|拒绝|出错|错误|无效|未通过|被拦截)|交易(失败|不成功|未成功|被拒))(?!\\s*\\d*\\s*[次笔率])|"
    "(禁止|不允许|不能|无法|不可|无权|限制)" NEAR "(买|卖|委托|下单|交易|申报|报单|业务)|"
    "(拒绝|不接受|不受理)了?(本次|此次|此笔|该笔|本笔|此|该|本|您的)?(委托|订单|申报|下单|报单)|"
    "(未|没有|不能|无法)(能)?通过" NEAR "(检查|校验|审核|验证|检验|风控)|(风控|风险控制)" NEAR "(拒绝|不通过|未通过|失败|拦截)|"
    "(委托|订单|申报|报单)[^，。；;！!？?]{0,12}被[^，。；;！!？?]{0,8}(拒绝|驳回|退回)|"
    "(?i:\\b(order|entrust(ment)?|submit|submission|placement|buy|sell|trade)s?\\b[^.,;!?]{0,20}\\b(rejected|refused|denied|declined|failed|invalid)\\b|"
    "\\b(rejected|refused|declined)\\b|\\b(not (allowed|permitted) to|cannot|unable to) (buy|sell|place|trade|submit)\\b)|"
    "错误\\s*(代码|代号|码|号)?\\s*[:：=]?\\s*[\\[【(（]?\\s*-?\\d");
// "错误：…", "[-410314] 失败！": words headed as an error, unless about the link or the program
const QRegularExpression kErrorHeading = re("^\\s*([\\[【(（]\\s*-?\\d+\\s*[\\]】)）])?\\s*(错误|失败|出错)\\s*[:：!！]");
// the reasons that only an order has: a refusal, unless the words only remind of them
const QRegularExpression kReason = re(
    "(资金|余额|可用|股份|持仓|数量|证券|可卖|可买)" NEAR "不足(?!\\s*(以|总|\\d|百分))|"
    "(超出|超过|高于|低于|不在|偏离)" NEAR "(涨跌|涨停|跌停|价格范围|价格限制|有效价格|有效范围|价格笼子)|(?<!无|不设)(涨跌停|涨跌幅)限制(?!\\s*(为|是|[:：]|[±+]?\\d))|"
    "非交易时间|不在交易时间|(已|尚未|未)(闭市|收市|开市)|休市|停牌|整数倍|最小(交易|申报)?单位|最小价格变动|"
    "(超过|超出|大于)" NEAR "(最大|上限|限额|额度|限制)|(超过|超出)" NEAR "可(委托|买|卖)|"
    "(代码|证券|股东|账号|帐号|账户|帐户)" NEAR "不存在|无此(证券|代码|股东|账户)|"
    "(价格|数量|代码)(无效|错误|非法|不合法|不正确)|(无效|非法|错误|不合法)的?(委托|证券|股票)?(价格|数量|代码)|(?<!资金|资金已)冻结(?!资金|金额|数量|\\s*[:：=＝])|挂失|未开通|无权限|没有权限|"
    // limits reached, an account out of order, an agreement not signed
    "(次数|笔数|数量|金额|额度)" NEAR "(超限|超过上限|已达上限|达到上限)|超限|"
    "(账户|帐户|账号|帐号|股东)" NEAR "(不正常|异常|非正常)|(需|须|需要|必须|未|尚未|没有)先?签(署|订)?[^，。,;；]{0,12}(协议|揭示书|承诺书|告知书)|"
    "(?i:\\binsufficient\\b)");
// voided: refused whatever number it carries
const QRegularExpression kVoided = re("拒单|废单|退回|作废|驳回");
// "未提交成功", "没有成功": a negated acceptance refuses, and is no acceptance
const QRegularExpression kNegation = re("(未|没有|未能|不能|无法)(被|获)?(成功)?(提交|受理|下达|发送|送达|申报|报出|接收|接受)(成功)?|"
                                        "(提交|受理|下达|发送|申报|委托|下单|报单)(未|不|没有)成功|未成功|没有成功|不成功|"
                                        "(?i:\\bnot (been )?(submitted|accepted|placed|sent)\\b|\\bfailed to\\b)");
// taken by the counter or the exchange; sent is not taken ("委托已发送，请稍后查询"), but sent on to the
// exchange it was: the counter passed it on ("委托已报送交易所")
const QRegularExpression kAcceptance =
    re("^\\s*成功\\s*[!！。.]?\\s*$|(?<!请求)已(报送|送达|发送|发出|送出|提交|申报)(至|到)?交易所|已委托|(?<!请求)已提交|(?<!请求)提交成功|成功提交|成功送出|委托成功|下单成功|申报成功|报单成功|已受理|受理成功|已报(?!价|送)|下达成功|已下达|"
       "已接收|已接受|已申报|已被" NEAR "(接受|受理|接收)|"
       "(?i:\\b(order|entrust(ment)?)s?\\b[^.,;!?]{0,20}\\b(submitted|accepted|placed|succeeded|successful(ly)?)\\b|"
       "\\b(submitted|accepted|placed) successfully\\b|\\bsubmit(ted)? ok\\b|\\breported to the exchange\\b|"
       "\\b(has|have|had) been (sent|submitted|forwarded|routed) to the exchange\\b)");
const QRegularExpression kSent = re("已发送|已发出|已送出|已送达|已报送|发送成功|请求已|请求提交成功|(?i:\\bsent\\b)");
// A contract number under its label (contract_numbers), "委托 730035 状态" too; it takes an order only
// where no failure is spoken of ("委托失败，合同号 1203").
#define CONTRACT_END "(?!\\d|\\.\\d|\\s*(?:股(?!东)|元|手|份|张|%|％|笔|次|秒|(?i:shares?\\b)))"
const QRegularExpression kContract = re(
    "(?:(?:合同|委托|申请|订单|报单|申报|流水)书?(?:序列号|序号|编号|号码|号)|合同|(?<![\\x{4e00}-\\x{9fa5}A-Za-z])(?:编号|单号)|(?i:\\b(?:order|contract|entrust(?:ment)?)[\\s_]*(?:no\\b\\.?|number\\b|id\\b|#)))"
    "[\\s:：=#为是]*[\\[【(（]?\\s*(\\d+)" CONTRACT_END "|(?:委托|订单)\\s*#?\\s*(\\d+)" CONTRACT_END);
// "未被拒绝": no refusal
const QRegularExpression kNotRefused = re("(未|没有|并未)被?(拒绝|拒单)");
// the answer is still to come: the terminal waits for it, not for a deal ("委托已提交，尚未收到成交回报")
const QRegularExpression kPendingStrong =
    re("超时|尚未到达|未收到(?!成交)|无应答|无响应|未返回|没有返回|等待" NEAR "(应答|返回|响应)|(应答|回报|回复|结果)\\S{0,2}未(到|至)|"
       "(?i:\\btimed? ?out\\b|\\bno (response|reply)\\b)");
// ... unless the words take the order ("委托已受理，请稍后查询成交结果")
const QRegularExpression kPendingWeak = re("等待" NEAR "(确认|应答|回报|回复|处理)|正在处理|处理中|稍[后候]\\S{0,3}查|正报|待报|报盘中|正在申报");
// words that only send the user to look up the orders: their last word ("…，请重新登录后查询委托")
const QRegularExpression kLookUp = re("(查询|核实)" NEAR "(委托|订单)|到\\s*(当日)?(委托|订单)(查询|记录)");
const QRegularExpression kUnknown = re("(结果|状态)(未知|不明|未确认|待确认)|未知|不确定|是否(已)?(成功|提交|受理|报)|"
                                       "可能(已|未|没有)?(成功|提交|失败|受理|报)|(无法|未能|不能)确认|(?i:\\bunknown\\b)");

// Positive evidence of something else: cancels and other business whatever else the words say;
// deals beside no refusal ("超过当日最大成交金额" refuses); news, updates and the link only where no
// order's outcome is spoken of.
const QRegularExpression kDeal = re("(已|全部|部分|完全)成交|(?<!未|没有|未收到)成交(回报|通知|提醒|确认|数量|价格|均价|金额|编号)|成交了");
const QRegularExpression kBusiness =
    re("撤单成功|撤销成功|撤销(全部|所有)|撤销委托\\s*\\d|已撤销|已撤(?!单?次数)|被撤销|被撤单|撤单已|撤单委托|撤单(请求|申请|失败|未成功|不成功)|"
       "申购|配售|配号|中签|新债|条件单|预埋|批量|银证|转账|证券转银行|银行转证券|银行端|逆回购|查询" NEAR "(失败|出错|错误)");
// ... but an order revoked for a reason only an order has is refused ("委托被撤销：超出涨停价")
const QRegularExpression kRevoked = re("被(撤销|撤单|撤回)");
const QRegularExpression kNewsOrLink = re("信息地雷|公告|新闻|资讯|快讯|升级|新版本|更新|下载|"
                                          "行情|主站|连接|网络|断线|掉线|重连|服务器|通讯|通信|登录|登陆|密码|集合竞价|消息|自选股|同步");
const QRegularExpression kReminder = re("风险|注意|留意|理性|请确认|提醒|提示|警示|警告|谨慎|除权|除息|复牌|退市整理|明日|将于|即将");
// what only reminds of a reason ("提醒：该股票明日起停牌") refuses nothing
const QRegularExpression kReminds = re("提醒|请注意|明日|明天|将于|即将|下一交易日|预计");
// A condition and what follows it say what may happen, not what did ("…不足以支付手续费时，委托可能失败", "若需撤单，…");
// a clause of a rule or of advice, or a note, says nothing of the order either ("超出价格笼子的委托将作为废单处理",
// "请勿重复下单以免产生废单", "请以成交回报为准", "注：…"): the other clauses still do.
#define CLAUSE "[^。！!；;，,：:？?\\n]*"
const QRegularExpression kConditional = re(
    "[^。！!；;，,]*(?<!超)时[，,][^。！!；;]*|(若|如果|假如|倘若|如需|如有|一旦|万一|(?<![^\\s，,。；;：:！!？?])如(?![下此今何实期]))[^。！!；;]*|"
    "(?<![\\x{4e00}-\\x{9fa5}])(注|备注|温馨提示|友情提示|(?i:\\b(note|reminder|tip)s?))\\s*[:：][^。！!；;\\n]*|"
    CLAUSE "(将(作为|被|会|视为|按|以|自动)|以免|请勿|切勿|避免|防止|否则|可能(?!已|未|没有|尚)|请以|为准|不得)" CLAUSE "|"
    "(?i:\\b(if|unless|otherwise)\\b[^.;!?\\n]*|[^.,;:!?\\n]*\\b(will be|do not|don't|to avoid)\\b[^.,;:!?\\n]*)");
// an error code of zero is no error ("错误代码0", "返回码=0", "error code: 0")
const QRegularExpression kNoError =
    re("(错误|返回)\\s*(代码|代号|码|号)\\s*[:：=]?\\s*[\\[【(（]?\\s*0+(?!\\d)\\s*[\\]】)）]?|(?i:\\berror\\s*code\\s*[:=]?\\s*0+(?!\\d))");
// the words less what they say may happen, a rule's or advice's clauses and a zero error code: what they state
QString stated(const QString &words) { return simplified(words).remove(kConditional).remove(kNoError); }
// trouble beside an acceptance leaves it unsure ("委托已提交？应答包错误")
const QRegularExpression kTrouble = re("失败|错误|出错|异常");
// no number came back, which is no answer still to come: submitted is then only sent
// ("委托已提交但未返回合同号"), success stays success ("委托成功（柜台未返回合同号）")
const QRegularExpression kNoNumber = re("(未|没有)返回[^，。,;；:：]{0,4}号");

// Numbers whose role the words give: labelled, bracketed, an amount, a price, a time
const QRegularExpression kNotCode = re(
    "((合同|委托|申请|流水|订单|成交|撤单)?(序)?(编)?号|委托|错误(代码|代号|号|码)|代码错误|返回码|错误信息|"
    "账号|帐号|账户|帐户|股东|客户|资金|金额|数量|价格|时间|日期)[\\s:：=#【\\[（(]*-?\\d+[】\\]）)]?|"
    "[\\[【]\\s*-?\\d+\\s*[\\]】]|(委托|报|成功|受理|废单)\\s*[（(]\\s*\\d+\\s*[)）]|\\d+(\\.\\d+)?\\s*(股|元|手|份|张|%|％|笔|次|秒)|\\d+\\.\\d+|"
    "\\d{1,2}[:：]\\d{2}([:：]\\d{2})?|\\d{4}[-/年]\\d{1,2}[-/月]\\d{1,2}");
#define NAME "[\\x{4e00}-\\x{9fa5}*A-Z]{2,8}"
#define CODE "(?<!\\d)(\\d{6})(?!\\d)(?:\\.(?:SH|SZ|BJ|sh|sz|bj))?"
// unlabelled, only a number shaped as a share's or a fund's code is one: never a time (093015),
// an error code (130007) or a negative number
#define SHAPED "(?<![\\d-])((?:00[0-3]|30[01]|60[0-5]|68[89]|1[5-8]\\d|5\\d\\d|43\\d|8[3-9]\\d|92\\d)\\d{3})(?!\\d)(?:\\.(?:SH|SZ|BJ|sh|sz|bj))?"
const QRegularExpression kPrefixed = re("(?<![A-Za-z])(?:SH|SZ|BJ|sh|sz|bj|Sh|Sz)(\\d{6})(?!\\d)");
const QRegularExpression kCode = re(CODE);
const QRegularExpression kLabelledCode = re("(?:证券代码|股票代码|合约代码|基金代码|代码|证券|股票|买入|卖出)[\\s:：为是]*" CODE);
const QRegularExpression kSuffixed = re("(?<!\\d)(\\d{6})\\.(?:SH|SZ|BJ|sh|sz|bj)(?![A-Za-z])");
// "300059,委托已提交": the security an order sentence is about
const QRegularExpression kSubjectCode = re("(?:^|[，。；;！!\\s])" SHAPED "[\\s,，:：]*(?=的?(委托|买入|卖出|下单|申报|报单))");
const QRegularExpression kNameThenCode = re(NAME "\\s*[(（]\\s*" SHAPED "\\s*[)）]");
const QRegularExpression kCodeThenName = re(SHAPED "\\s*(?:[(（]\\s*" NAME "\\s*[)）]|"
                                             "(?![已被未不的委提受报成失请可股元手号笔次将在于为是])[\\x{4e00}-\\x{9fa5}*]{2,8})");

} // namespace

QString simplified(const QString &text)
{
    // one character for one: a traditional form of the words the answers are read by
    static const QString traditional = QString::fromUtf8(
        "託單報號書買賣價數額資帳賬戶請確認過敗絕無許證碼廢發達銷關閉時間餘為應處錯誤準將與進務風險檢簽協議狀態異櫃臺檯"
        "該則還須總權開東編統網絡連線斷詢結凍掛條購選約費稅倉標類別參據錄並於種優對隨設導鎖機電腦備訊聞載復謹顯盤點"
        "當筆這讀閱暫緩護擬試響驗轉換銀實際漲範圍幣區經紀產來動變後個們訂");
    static const QString simple = QString::fromUtf8(
        "托单报号书买卖价数额资帐账户请确认过败绝无许证码废发达销关闭时间余为应处错误准将与进务风险检签协议状态异柜台台"
        "该则还须总权开东编统网络连线断询结冻挂条购选约费税仓标类别参据录并于种优对随设导锁机电脑备讯闻载复谨显盘点"
        "当笔这读阅暂缓护拟试响验转换银实际涨范围币区经纪产来动变后个们订");
    static const QHash<QChar, QChar> table = [] {
        QHash<QChar, QChar> t;
        for (int i = 0; i < traditional.size(); ++i)
            t.insert(traditional[i], simple[i]);
        return t;
    }();
    QString t = narrow(text);
    for (QChar &c : t)
        c = table.value(c, c);
    return t;
}

bool side_word(const QString &words, Side side)
{
    // "买入委托", "卖出1400股", "不允许买入", "买入失败", "buy order", "not allowed to sell"
    const auto pattern = [](const char *word, const char *english) {
        return QRegularExpression(QString::fromUtf8("%1\\s*(委托|订单|申报|下单|报单|废单|已报|\\d|失败|不成功|被拒)|^\\s*%1|"
                                                    "(不允许|禁止|不能|无法|不可|无权)\\s*%1|"
                                                    "(?i:\\b%2\\s+order\\b|\\b(not (allowed|permitted) to|cannot|unable to) %2\\b|^\\s*%2\\b)")
                                      .arg(QString::fromUtf8(word), QLatin1String(english)));
    };
    static const QRegularExpression buy = pattern("买入", "buy"), sell = pattern("卖出", "sell");
    return simplified(words).contains(side == Side::Buy ? buy : sell);
}

// What words say, and whether they both take and refuse the order.
struct SaidIn {
    Said said;
    bool mixed = false;
};

static SaidIn reading(const QString &words)
{
    return remembered(words, [&]() -> SaidIn {
        QString text = stated(words);
        const bool unnumbered = text.contains(kNoNumber);
        text.remove(kNoNumber);
        if (text.contains(kPendingStrong) || text.contains(kUnknown))
            return {Said::Unknown};
        if (text.contains(kVoided))
            return {Said::Refused};
        QString plain = QString(text).remove(kNotRefused);
        const bool reason = plain.contains(kReason) && !plain.contains(kReminds);
        const bool headed = plain.contains(kErrorHeading) && !plain.contains(kNewsOrLink);
        const bool failed = plain.contains(kFailure) || plain.contains(kNegation) || reason || headed;
        plain.remove(kNegation);
        // a number under its label takes the order, but a request's serial number does not
        static const QRegularExpression serial = re("(流水|请求)[号\\s:：=#]*[(（]?\\s*\\d+");
        const bool accepted = plain.contains(kAcceptance) || (!failed && !contract_numbers(QString(plain).remove(serial)).isEmpty());
        if (failed)
            return {accepted ? Said::Unknown : Said::Refused, accepted};
        if (accepted) {
            const bool only_sent = unnumbered && !plain.contains(QStringLiteral("成功"));
            return {text.contains(kTrouble) || only_sent ? Said::Unknown : Said::Accepted};
        }
        const bool awaited = text.contains(kPendingWeak) || text.contains(kSent) || unnumbered;
        return {awaited || (text.contains(kLookUp) && !text.contains(kReminds)) ? Said::Unknown : Said::Unclear};
    });
}

Said read_said(const QString &words) { return reading(words).said; }

bool went_out(const QString &words)
{
    const SaidIn r = reading(words);
    return r.said == Said::Unknown && !r.mixed;
}

bool last_word(const QString &words)
{
    static const QRegularExpression timed_out = re("超时|无应答|无响应|(?i:\\btimed? ?out\\b)");
    const QString text = stated(words);
    return text.contains(timed_out) || text.contains(kUnknown);
}

QStringList codes_in(const QString &value) { return captured(kCode, narrow(value)); }

QStringList labelled_securities(const QString &text)
{
    return remembered(text, [&] {
        const QString t = narrow(text).replace(kNotCode, QStringLiteral(" "));
        QStringList codes;
        for (const QRegularExpression *pattern :
             {&kLabelledCode, &kSuffixed, &kPrefixed, &kSubjectCode, &kNameThenCode, &kCodeThenName})
            codes += captured(*pattern, t);
        codes.removeDuplicates();
        return codes;
    });
}

bool other_business(const QString &words, const QString &caption)
{
    return caption.contains(kNewsOrLink) || remembered(words, [&] {
        // a deal or a cancel spoken of in a rule or in advice is none ("请以成交回报为准")
        const QString text = stated(words);
        const Said said = read_said(words);
        const bool revoked = said == Said::Refused && text.contains(kRevoked);
        // the link timing out is no order's outcome, unless the words speak of an order at all, in advice too
        // ("交易服务器无响应，委托结果请以当日委托为准")
        static const QRegularExpression order_word = re("委托|订单|下单|报单|申报|买入|卖出|合同|应答|回报|回复|结果");
        return (text.contains(kBusiness) && !revoked) || (text.contains(kDeal) && said != Said::Refused) ||
               (text.contains(kNewsOrLink) && (said == Said::Unclear || (said == Said::Unknown && !simplified(words).contains(order_word))));
    });
}

QStringList contract_numbers(const QString &words)
{
    // "合 同 号：2895160": a label spaced out
    static const QRegularExpression spaced(re("(?<=[合同委托申请订单流水编号码序])\\s+(?=[合同委托申请订单流水编号码序])"));
    const QString text = simplified(words).remove(spaced);
    QStringList numbers;
    for (auto it = kContract.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const bool bare = m.captured(1).isEmpty();
        const QString number = m.captured(bare ? 2 : 1);
        // "委托600000浦发银行": a security, not a number of ours
        const QString unlabelled = QString(text).replace(m.capturedStart(), m.capturedStart(2) - m.capturedStart(), ' ');
        if (!numbers.contains(number) && !(bare && labelled_securities(unlabelled).contains(number)))
            numbers << number;
    }
    return numbers;
}

About about(const QString &words, const Order &order)
{
    const QString text = simplified(words);
    if (other_business(text) || read_notice(text, order).other)
        return About::Elsewhere;
    const bool reminds = read_said(text) == Said::Unclear && (text.contains(kReminder) || text.contains(kConditional));
    return reminds ? About::Reminder : About::Answer;
}

bool asks_about_order(const QString &text, const Order &order)
{
    // never another security's; another price or amount may be the terminal's own rounding
    const QStringList labelled = labelled_securities(text);
    if (!labelled.isEmpty() && labelled != QStringList{QString::fromLatin1(order.code)})
        return false;
    // "是否继续下单？" asks to go on with this order, whatever it tells first
    static const QRegularExpression go_on = re("(继续|确认|确定|坚持)要?(下单|委托|买入|卖出|申报|交易|报单)");
    // other orders, other business, the program, the account
    static const QRegularExpression elsewhere = re("撤(?!.{0,3}(本次|此|该))|全部(?!成交)|未成交|其他|其它|保存|布局|页面|版面|测评|评估|问卷|适当性|协议|签署|揭示|阅读|开通|更新|升级|"
                                                   "下载|申购|转账|密码|登录|退出|关闭|查看|界面|功能|设置|导出|切换|锁定|融资融券|本机|电脑|设备|常用|"
                                                   "(?i:\\b(exit|quit|log ?(in|out|off)|sign (in|out)|update|upgrade|download|password|save|settings?|layout)\\b)");
    return text.contains(go_on) || !(text.contains(kBusiness) || text.contains(kNewsOrLink) || text.contains(elsewhere));
}

QString button_caption(const QString &caption)
{
    // "取消(&C)", "否(N)", "确定（&O）", "&No"; "&&" is an ampersand shown
    static const QRegularExpression accelerator(QStringLiteral("\\s*\\(\\s*&?[A-Za-z0-9]\\s*\\)"));
    QString c = simplified(caption).remove(accelerator);
    c = c.replace(QLatin1String("&&"), QString(QChar(1))).remove(QLatin1Char('&')).replace(QChar(1), QLatin1Char('&')).trimmed();
    static const QHash<QString, QString> english{{"yes", QString::fromUtf8("是")}, {"no", QString::fromUtf8("否")},
                                                 {"ok", QString::fromUtf8("确定")}, {"cancel", QString::fromUtf8("取消")}};
    return english.value(c.toLower(), c);
}
