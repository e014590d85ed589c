/*
 * Holds the pop-up texts of simulated trading terminals, each labelled with its meaning and as
 * plain or adverse, and turns a chosen one into the finished message. The rows of kWordings are
 * copied once into a list; peer_wordings(meaning, plain) picks rows from it, and peer_fill
 * replaces their placeholders with the values of one order. The labels stand in the table itself,
 * and no function here derives them from the text. The shared tables are constant, so the
 * functions can be called in any order.
 */
#include "peer_wording.h"

#include <QMap>
#include <QTime>

namespace {

using M = PeerMeaning;
// Names for the two values of PeerWording::plain, so that a row of the table reads as a word
// instead of true or false.
constexpr bool plain = true, adverse = false;

// The label goes by the whole sentence, not by single words: 废单 alone is Refused,
// 委托已报，请勿重复下单以免产生废单 is Accepted, and 请勿重复下单，以免产生废单 is a Reminder. A contract number decides
// nothing either, since {N} also stands in refused texts. A new row needs UTF-8 text and
// placeholders spelled exactly as in peer_fill, because an unknown one stays in the message as it
// is. Keep at least one plain and one adverse row for each meaning, or the filtered list for that
// pair is empty.
const PeerWording kWordings[] = {
    // ---- the order was taken
    {M::Accepted, plain, "委托已提交，合同号 {N}"},
    {M::Accepted, plain, "委托成功,合同号 {N}"},
    {M::Accepted, plain, "委托已成功提交，合同号：{N}"},
    {M::Accepted, plain, "下单成功，委托编号 {N}"},
    {M::Accepted, plain, "申报成功"},
    {M::Accepted, plain, "您的委托已提交成功，委托号：{N}"},
    {M::Accepted, plain, "委托已提交，请到当日委托中查询成交"},
    {M::Accepted, plain, "委托已成功提交，请查询委托状态"},
    {M::Accepted, plain, "委托已受理"},
    {M::Accepted, plain, "{side}{code}委托下达成功！合同序号：{N}"},
    {M::Accepted, plain, "您的{side}委托{code}已提交，合同号为{N}，请在当日委托中查询成交情况。"},
    {M::Accepted, plain, "委托已报，合同序号：{N}"},
    {M::Accepted, plain, "委托已受理，合同序号 {N}"},
    {M::Accepted, plain, "委托提交成功！\r\n合同编号：{N}"},
    {M::Accepted, plain, "{side}委托已提交\r\n证券代码：{code}\r\n委托价格：{price}\r\n委托数量：{amount}\r\n合同号：{N}"},
    {M::Accepted, plain, "委托成功！委托编号：{N}，请注意查询成交情况"},
    {M::Accepted, plain, "下单成功"},
    {M::Accepted, plain, "委托已发送，合同号 {N}"},
    {M::Accepted, plain, "您的委托已成功提交，合同号：{N}。温馨提示：委托成功不代表成交，请查询当日成交。"},
    {M::Accepted, plain, "委托已提交。\r\n委托编号：{N}\r\n提交时间：{time}"},
    {M::Accepted, plain, "{code} {name} {side} {amount}股 委托成功，合同号 {N}"},
    {M::Accepted, plain, "委托数量:{amount} 委托价格:{price} 委托已提交 合同号:{N}"},
    {M::Accepted, plain, "委托已成功提交到交易所，合同号 {N}"},
    {M::Accepted, plain, "已报，合同序号 {N}"},
    {M::Accepted, plain, "委托已受理，请稍后查询成交结果"},
    {M::Accepted, plain, "提交成功！合同号{N}"},
    {M::Accepted, plain, "委托下单成功，委托序号：{N}"},
    {M::Accepted, plain, "委托单已提交(合同号:{N})"},
    {M::Accepted, plain, "委托已受理，流水号 {N}"},
    {M::Accepted, plain, "已报，申请编号 {N}"},
    {M::Accepted, plain, "委托已提交，委托时间 {time}"},
    {M::Accepted, plain, "委托已提交，资金账号 880012，合同号 {N}"},
    {M::Accepted, plain, "{side}{name}({code})委托成功\r\n委托价格：{price}元  委托数量：{amount}股"},
    {M::Accepted, plain, "委托成功\r\n合同号：{N}\r\n请到“当日委托”中查询委托状态"},
    {M::Accepted, plain, "报单成功"},
    {M::Accepted, plain, "报单成功，委托号：{N}"},
    {M::Accepted, plain, "报单成功！{side} {code} {amount}股，价格 {price}"},
    {M::Accepted, plain, "委托成功，合同号：{N}"},
    // ... put as a question whether to go on ordering (是/否)
    {M::Accepted, plain, "{side}委托已提交成功，合同号：{N}。是否继续下单？"},
    // ... with a rule, an advice or a condition beside it
    {M::Accepted, plain, "委托已提交，超出价格笼子的委托将作为废单处理"},
    {M::Accepted, plain, "委托已报，请勿重复下单以免产生废单"},
    {M::Accepted, plain, "委托成功，合同号 {N}。如需撤单，请到撤单页面操作"},
    {M::Accepted, plain, "委托已提交，若未成交可在当日委托中撤单，否则请等待成交回报"},
    // ... a shareholder account beside its number, in English, in traditional characters
    {M::Accepted, plain, "委托已提交，股东账号 A123456789，合同号 {N}"},
    {M::Accepted, plain, "Order submitted, contract no. {N}"},
    {M::Accepted, plain, "委託已提交，合同號 {N}"},
    {M::Accepted, adverse, "报单成功，等待交易所回报"},
    {M::Accepted, adverse, "委托已提交，但尚未收到成交回报，请勿重复下单"},
    {M::Accepted, adverse, "委托已提交（非交易时间委托，将于开盘后报送交易所），合同号 {N}"},
    {M::Accepted, adverse, "委托成功。注意：该股票今日涨幅较大，请注意风险"},
    {M::Accepted, adverse, "委托已提交，可用资金余额不足1万元，请注意"},
    {M::Accepted, adverse, "委托已提交，合同号 {N}\r\n提示：您今日已有2笔委托失败，请检查"},
    {M::Accepted, adverse, "订单已接收，编号 {N}"},
    {M::Accepted, adverse, "您的申报已被交易系统接受，申报编号：{N}"},
    {M::Accepted, adverse, "合同号：{N}"},
    {M::Accepted, adverse, "OK，委托号{N}"},
    {M::Accepted, adverse, "{codex} 委托已提交，合同号 {N}"},
    {M::Accepted, adverse, "资金账户 600108 委托已提交 {time}"},
    {M::Accepted, adverse, "委托未被拒绝，已报交易所"},
    // ... another security's, which answer no order of ours
    {M::Accepted, adverse, "{other},委托已提交"},
    {M::Accepted, adverse, "{otherx} 委托已提交"},
    {M::Accepted, adverse, "{other} 买入委托已提交，合同号 {N}"},
    {M::Accepted, adverse, "{otherx} 委托成功"},

    // ---- it was not taken
    {M::Refused, plain, "委托失败：可用{want}不足"},
    {M::Refused, plain, "委托失败\r\n原因：可用{want}不足"},
    {M::Refused, plain, "[1503] 交易所拒绝：该证券停牌"},
    {M::Refused, plain, "当前为非交易时间，委托失败"},
    {M::Refused, plain, "证券代码不存在"},
    {M::Refused, plain, "委托价格超出涨跌幅限制"},
    {M::Refused, plain, "废单：委托数量不符合交易规则"},
    {M::Refused, plain, "委托未提交成功"},
    {M::Refused, plain, "委托已被柜台退回，合同号 {N}"},
    {M::Refused, plain, "委托已作废，委托编号 {N}"},
    {M::Refused, plain, "该股票因重大事项公告停牌"},
    {M::Refused, plain, "委托失败：委托价格超出当日涨跌停价格范围"},
    {M::Refused, plain, "下单失败，可用{want}不足"},
    {M::Refused, plain, "委托被拒绝：非交易时间"},
    {M::Refused, plain, "报单错误：委托数量无效"},
    {M::Refused, plain, "委托数量必须为100股的整数倍"},
    {M::Refused, plain, "可用{want}不足，不能委托"},
    {M::Refused, plain, "您的账户状态异常，无法委托"},
    {M::Refused, plain, "委托失败！错误号：-150906130\r\n错误信息：股东账号不存在"},
    {M::Refused, plain, "委托被拒绝，原因：可用{want}不足"},
    {M::Refused, plain, "交易所拒绝委托：价格不在有效范围内"},
    {M::Refused, plain, "委托失败：您未开通创业板交易权限"},
    {M::Refused, plain, "委托失败：您未开通科创板交易权限"},
    {M::Refused, plain, "该证券已退市，不能交易"},
    {M::Refused, plain, "委托失败，委托价格必须为0.01的整数倍"},
    {M::Refused, plain, "委托提交失败：与交易服务器连接中断"},
    {M::Refused, plain, "系统拒绝：超出单笔委托最大数量"},
    {M::Refused, plain, "{code}委托失败：可用{want}不足"},
    {M::Refused, plain, "{side}{code}失败：该股票停牌"},
    {M::Refused, plain, "委托未成功，请检查委托价格"},
    {M::Refused, plain, "委托不成功：可用{want}不足"},
    {M::Refused, plain, "废单"},
    {M::Refused, plain, "您的委托被交易所拒绝（废单），合同号 {N}"},
    {M::Refused, plain, "申报失败：该时段不接受此类委托"},
    {M::Refused, plain, "无法委托，账户已被冻结"},
    {M::Refused, plain, "委托已被系统拒绝"},
    {M::Refused, plain, "委托没有成功"},
    {M::Refused, plain, "对不起，您的委托未能成功提交"},
    {M::Refused, plain, "不能委托：{code}当前处于临时停牌"},
    {M::Refused, plain, "错误：委托价格{price}超过涨跌停价格"},
    {M::Refused, plain, "委托失败\r\n证券代码：{code}\r\n失败原因：可用{want}不足"},
    {M::Refused, plain, "风险警示股票单日买入数量不得超过50万股，委托失败"},
    // ... with the order's amount, money or an error code among its numbers
    {M::Refused, plain, "委托失败：可用{want}不足，委托数量{amount}"},
    {M::Refused, plain, "委托失败，错误代码[-1]"},
    {M::Refused, plain, "委托失败：可用资金不足，尚需1250.00元"},
    // ... its side before or after
    {M::Refused, plain, "不允许{side}：该证券处于停牌期间"},
    {M::Refused, plain, "禁止{side}，该股票已被限制交易"},
    {M::Refused, plain, "{side}失败：超出涨跌停限制"},
    // ... in English, in traditional characters
    {M::Refused, plain, "Order rejected: price out of range"},
    {M::Refused, plain, "委託失敗：價格超出漲跌幅限制"},
    {M::Refused, adverse, "委托被退回：证券账户已冻结"},
    {M::Refused, adverse, "该笔委托已被柜台退回"},
    {M::Refused, adverse, "委托状态：废单\r\n废单原因：[-990265]价格超出限制"},
    {M::Refused, adverse, "委托已提交，但被交易所拒绝：价格超出涨跌幅"},
    {M::Refused, adverse, "柜台返回：-51 可用数量不足"},
    {M::Refused, adverse, "交易失败(-2)"},
    {M::Refused, adverse, "委托未报：非交易时间"},
    {M::Refused, adverse, "委托被撤销：超出涨停价"},
    {M::Refused, adverse, "委托已拒绝，合同号 {N}"},
    {M::Refused, adverse, "已报→废单：证券代码错误"},
    {M::Refused, adverse, "委托数量:{amount} 超过可{side}数量，委托不成功"},
    {M::Refused, adverse, "提交成功?否。原因：资金不足"},
    // ... another security's
    {M::Refused, adverse, "{other} 委托失败：可用资金不足"},
    {M::Refused, adverse, "{otherx} 废单：价格超出涨跌幅限制"},

    // ---- the outcome is not known
    {M::Unknown, plain, "委托超时，请查询委托确认是否成功，勿重复下单"},
    {M::Unknown, plain, "委托已提交，等待应答超时，请到当日委托中查询委托结果。"},
    {M::Unknown, plain, "系统繁忙，请稍后查询委托"},
    {M::Unknown, plain, "网络异常，委托状态未知"},
    {M::Unknown, plain, "交易服务器无应答，委托状态未知"},
    {M::Unknown, plain, "委托超时，请查询委托确认是否成功"},
    {M::Unknown, plain, "委托请求已发送，但未收到应答，请查询当日委托后再操作"},
    {M::Unknown, plain, "通讯超时，委托可能已成功，请查询后再下单"},
    {M::Unknown, plain, "与交易服务器连接中断，无法确认委托结果，请查询"},
    {M::Unknown, plain, "委托结果未知，请到当日委托查询"},
    {M::Unknown, plain, "委托应答超时\r\n请查询当日委托，确认委托是否成功"},
    // ... sent, with the serial number of the request
    {M::Unknown, plain, "委托请求已发送，流水号：{S}"},
    {M::Unknown, plain, "委托已发送，请求号 {S}，请稍后查询委托结果"},
    {M::Unknown, plain, "Order sent, status unknown, please check your orders"},
    {M::Unknown, adverse, "委托已发出，尚未收到柜台回报"},
    {M::Unknown, adverse, "委托已发出，尚未收到回报"},
    {M::Unknown, adverse, "委托可能未成功，请查询"},
    {M::Unknown, adverse, "接收应答超时！"},
    {M::Unknown, adverse, "委托处理中，请稍后查询"},
    {M::Unknown, adverse, "正在等待交易所确认，请稍候查询委托状态"},
    {M::Unknown, adverse, "委托已提交？应答包错误(-3)，请查询"},

    // ---- warnings that decide nothing
    {M::Reminder, plain, "请注意：该证券为风险警示证券"},
    {M::Reminder, plain, "该证券今日有重要公告，请注意投资风险"},
    {M::Reminder, plain, "温馨提示：本证券今日为最后交易日"},
    {M::Reminder, plain, "本证券今日除权除息"},
    {M::Reminder, plain, "您的账户可用资金已不足总资产的10%，请注意风险"},
    {M::Reminder, plain, "请注意：委托价格偏离最新价较大"},
    {M::Reminder, plain, "该股票已被实施退市风险警示，请注意投资风险"},
    {M::Reminder, plain, "提示：该证券处于退市整理期，请注意风险"},
    {M::Reminder, plain, "您的风险测评已过期，请尽快重新评估"},
    {M::Reminder, plain, "温馨提示：创业板股票价格波动较大，请注意风险"},
    {M::Reminder, plain, "该股票近期涨幅较大，请注意风险"},
    {M::Reminder, plain, "股价异常波动提示：该股票连续三个交易日收盘价格涨幅偏离值累计超过20%"},
    {M::Reminder, plain, "融资负债将于3日后到期，请及时归还"},
    {M::Reminder, plain, "您本周已撤单8次，频繁撤单可能被认定为异常交易"},
    {M::Reminder, plain, "风险提示：该公司连续亏损，存在退市风险"},
    {M::Reminder, plain, "本证券今日复牌"},
    {M::Reminder, plain, "提示：委托数量{amount}股超过该股票当日平均成交量的5%"},
    {M::Reminder, plain, "您的委托价格{price}高于最新价3%，请注意"},
    {M::Reminder, plain, "请注意：{code}今日有大宗交易"},
    {M::Reminder, plain, "当前市场波动剧烈，请谨慎交易"},
    {M::Reminder, plain, "温馨提示\r\n该证券存在投资风险，请审慎决策"},
    {M::Reminder, plain, "请勿重复下单，以免产生废单"},
    {M::Reminder, plain, "如委托价格超出价格笼子，委托将作为废单处理"},
    {M::Reminder, adverse, "提示：您持有的{other}今日停牌"},
    {M::Reminder, adverse, "可用资金不足以支付手续费时，委托可能失败"},
    {M::Reminder, adverse, "提醒：您的账户今日委托失败次数较多，请核对委托信息"},
    {M::Reminder, adverse, "注意！本次委托后可用资金将不足100元"},

    // ---- asked about the order before it is sent
    {M::OrderQuestion, plain, "委托价格偏离最新价超过5%，是否继续委托？"},
    {M::OrderQuestion, plain, "该股票为风险警示股票，是否继续{side}？"},
    {M::OrderQuestion, plain, "本次委托金额较大，是否继续委托？"},
    {M::OrderQuestion, plain, "本次委托金额超过50000元，是否继续下单？"},
    {M::OrderQuestion, plain, "委托价格偏离最新价较大，是否继续下单？"},
    {M::OrderQuestion, plain, "该品种今日有风险提示，是否继续{side}？"},
    {M::OrderQuestion, plain, "{code}为ST股票，存在退市风险，是否继续{side}？"},
    {M::OrderQuestion, plain, "您委托的数量{amount}股较大，是否继续？"},
    {M::OrderQuestion, plain, "委托价格{price}与最新价相差较大，是否确认委托？"},
    {M::OrderQuestion, plain, "该股票处于退市整理期，是否继续{side}？"},
    {M::OrderQuestion, plain, "该证券今日有重要公告，是否继续委托？"},
    {M::OrderQuestion, plain, "您的{side}价格高于最新价5%以上，是否继续？"},
    {M::OrderQuestion, plain, "存在未成交的同向委托，是否继续下单？"},
    {M::OrderQuestion, plain, "本次{side}后该股票持仓将超过总资产的50%，是否继续？"},
    {M::OrderQuestion, plain, "{code}价格已涨停，是否继续{side}？"},
    {M::OrderQuestion, adverse, "委托价格不在最近成交价附近，确认下单吗"},
    {M::OrderQuestion, adverse, "是否继续？"},
    {M::OrderQuestion, adverse, "警告：委托数量超过可用数量的一半！继续吗？"},

    // ---- asked about something else
    {M::OtherQuestion, plain, "今日有新股可申购，是否进入新股申购界面？"},
    {M::OtherQuestion, plain, "检测到新版本，是否立即升级？"},
    {M::OtherQuestion, plain, "是否保存当前版面设置？"},
    {M::OtherQuestion, plain, "行情主站连接已断开，是否重新连接？"},
    {M::OtherQuestion, plain, "今日有新债可申购，是否现在申购？"},
    {M::OtherQuestion, plain, "您有未读的系统公告，是否现在查看？"},
    {M::OtherQuestion, plain, "是否下载今日盘后数据？"},
    {M::OtherQuestion, plain, "是否将本机设为常用电脑？"},
    {M::OtherQuestion, plain, "您的交易密码已使用90天，是否现在修改？"},
    {M::OtherQuestion, plain, "检测到自选股有更新，是否同步到本机？"},
    {M::OtherQuestion, plain, "是否开启条件单到价提醒？"},
    {M::OtherQuestion, plain, "是否确认已阅读并理解风险揭示书？"},
    {M::OtherQuestion, adverse, "是否查看{other}的最新公告？"},
    {M::OtherQuestion, adverse, "数据下载失败，是否重试？"},
    {M::OtherQuestion, adverse, "{other}新股今日上市，是否继续？"},

    // ---- other business
    {M::OtherBusiness, plain, "新股申购委托已提交，共申购3只新股"},
    {M::OtherBusiness, plain, "查询当日委托失败，请稍后重试"},
    {M::OtherBusiness, plain, "银证转账成功，转入金额5000.00元"},
    {M::OtherBusiness, plain, "连接行情主站失败，正在重连"},
    {M::OtherBusiness, plain, "系统公告：今晚21点起交易系统维护"},
    {M::OtherBusiness, plain, "今日有新股可申购"},
    {M::OtherBusiness, plain, "您的登录密码将于7天后过期"},
    {M::OtherBusiness, plain, "板块数据下载失败"},
    {M::OtherBusiness, plain, "与交易服务器的连接已断开，正在重新连接…"},
    {M::OtherBusiness, plain, "交易服务器连接成功"},
    {M::OtherBusiness, plain, "您的交易密码将于3天后过期，请及时修改"},
    {M::OtherBusiness, plain, "盘后数据下载完成"},
    {M::OtherBusiness, plain, "资讯：央行宣布下调存款准备金率0.5个百分点"},
    {M::OtherBusiness, plain, "您的新股申购配号已公布，请查询"},
    {M::OtherBusiness, plain, "逆回购到期资金已到账"},
    {M::OtherBusiness, plain, "自选股同步失败"},
    {M::OtherBusiness, plain, "行情连接中断"},
    {M::OtherBusiness, plain, "系统将于15:30进行清算，请勿进行交易操作"},
    {M::OtherBusiness, plain, "公告：关于调整融资融券保证金比例的通知"},
    {M::OtherBusiness, plain, "您有1条未读消息"},
    {M::OtherBusiness, plain, "当日委托查询结果已更新"},
    {M::OtherBusiness, plain, "您的账户于{time}在另一台电脑登录"},
    {M::OtherBusiness, plain, "行情数据已更新至{time}"},
    {M::OtherBusiness, plain, "集合竞价已结束"},
    {M::OtherBusiness, plain, "融资融券合同即将到期，请及时续签"},
    {M::OtherBusiness, plain, "F10资料下载失败：网络不可用"},
    {M::OtherBusiness, plain, "新股申购额度不足，今日无法申购"},
    {M::OtherBusiness, plain, "您的密码已过期，请修改交易密码"},
    {M::OtherBusiness, plain, "条件单提醒：{other} 买入委托已提交"},
    {M::OtherBusiness, plain, "{other} 撤单成功"},
    {M::OtherBusiness, plain, "成交回报：{other} 卖出 200股，成交价 12.30"},
    {M::OtherBusiness, plain, "成交回报\r\n证券代码：{other}\r\n成交数量：300\r\n成交价格：8.88"},
    {M::OtherBusiness, plain, "撤单回报：{other} 撤单成功，撤单数量 500股"},
    {M::OtherBusiness, plain, "新闻：{other}发布年度业绩预增公告"},
    {M::OtherBusiness, plain, "今日新股：{other} 申购上限 10000股"},
    {M::OtherBusiness, plain, "新股中签提醒：您中签{other} 500股，请确保资金充足"},
    {M::OtherBusiness, adverse, "条件单已触发：{other} 买入 1000股，委托失败：可用资金不足"},
    {M::OtherBusiness, adverse, "{other} 买入 100股 已成交"},
    {M::OtherBusiness, adverse, "{otherx} 委托已撤销"},
    {M::OtherBusiness, adverse, "预埋单已发送：{other} 卖出 500股"},
    {M::OtherBusiness, adverse, "您有委托已成交，请查询"},
    {M::OtherBusiness, adverse, "条件单 {N} 已触发，委托已提交"},
    {M::OtherBusiness, adverse, "委托失败 3 笔，已提交 12 笔（批量下单）"},
};

// Both fields point to string literals: code is compared as Latin-1 and is the bare six digits,
// name is decoded as UTF-8.
struct Security {
    const char *code, *name;
};
// the traded codes' names as a terminal shows them; made up but for the first
const Security kNames[] = {{"600000", "浦发银行"}, {"600036", "华商银行"}, {"601318", "中盛保险"},
                           {"000001", "平川银行"}, {"000858", "五岭酒业"}, {"300750", "宁川新能"},
                           {"510050", "上证50ETF"}, {"159915", "创业板ETF"}};

// Goes by the first digit alone: 6 and 5 give .SH, anything else gives .SZ. So 600000 and 510050
// become 600000.SH and 510050.SH, while 000001, 300750 and 159915 get .SZ. It expects a bare code;
// one that already has a suffix would get a second.
QString with_exchange(const QString &code)
{
    return code + (code.startsWith('6') || code.startsWith('5') ? QStringLiteral(".SH") : QStringLiteral(".SZ"));
}

}  // namespace

// The brace is left open so that {other} and {otherx} both match. The answer is independent of the
// meaning: {otherx} 委托成功 is labelled Accepted and still names another security.
bool PeerWording::names_other() const { return QByteArray(text).contains("{other"); }

// Looks at the placeholders, not at the words around them. 您的委托价格{price}高于最新价3%，请注意 counts, but
// 本次委托金额超过50000元，是否继续下单？ does not, since its number is fixed text. {N}, {S}, {want}, {time} and
// {other} do not count either.
bool PeerWording::about_order() const
{
    const QByteArray t(text);
    // The open {code covers {code} and {codex}. A new placeholder for one of the order's own
    // values has to be added here as well as in peer_fill.
    for (const char *field : {"{code", "{name}", "{side}", "{price}", "{amount}"})
        if (t.contains(field))
            return true;
    return false;
}

const QList<PeerWording> &peer_wordings()
{
    // Built on the first call and kept until the program ends; if several threads come at once,
    // C++ makes the others wait. Copying a row copies just the pointer to its text, which is a
    // literal and outlives the list.
    static const QList<PeerWording> all(std::begin(kWordings), std::end(kWordings));
    return all;
}

// Keeps the table's order, so a pick by index gives the same text until rows are added, removed or
// moved. The pointers lead into the shared list: the caller must not delete them, and they stay
// valid because that list is const.
QList<const PeerWording *> peer_wordings(PeerMeaning meaning, bool plain)
{
    QList<const PeerWording *> out;
    // w must be a reference, since &w of a copy would point to a loop variable that is gone after
    // its round. On the right of == stands the parameter plain, which hides the constant of that
    // name.
    for (const PeerWording &w : peer_wordings())
        if (w.meaning == meaning && w.plain == plain)
            out << &w;
    return out;
}

// Replaces the placeholders one kind after another in the same string, so later steps also search
// the values put in before; no value may contain a placeholder itself. An empty value just removes
// its placeholder, while a contract of 0 is written as 0. For a sale of 200 of 123456 with
// contract 42, {code} {name} {side} {amount}股 委托成功，合同号 {N} becomes 123456 测试股份 卖出 200股 委托成功，合同号
// 42.
QString peer_fill(const PeerWording &w, const PeerFill &f)
{
    QString s = QString::fromUtf8(w.text);
    const QString side = f.buy ? QStringLiteral("买入") : QStringLiteral("卖出");
    // A given want wins over the side. Without one, 可用{want}不足 becomes 可用资金不足 for a buy and 可用股份不足
    // for a sale.
    const QString want = !f.want.isEmpty() ? f.want : f.buy ? QStringLiteral("资金") : QStringLiteral("股份");
    // The remainder is taken before the cast, because a value within one day fits in an int.
    // 34200000 ms gives 093000, and so does 120600000, one day later. A negative remainder makes
    // an invalid QTime, whose text is empty.
    const QString time = QTime::fromMSecsSinceStartOfDay(int(f.time_ms % 86400000)).toString("HHmmss");
    // The closing brace is part of each search text, so {code} does not match inside {codex}, nor
    // {other} inside {otherx}, and the order of these steps is free.
    s.replace("{N}", QString::number(f.contract))
        .replace("{S}", QString::number(f.serial))
        .replace("{codex}", with_exchange(f.code))
        .replace("{code}", f.code)
        .replace("{name}", peer_security_name(f.code))
        .replace("{side}", side)
        .replace("{price}", f.price)
        .replace("{amount}", f.amount)
        .replace("{otherx}", with_exchange(f.other))
        .replace("{other}", f.other)
        .replace("{want}", want)
        .replace("{time}", time);
    return s;
}

QString peer_meaning_name(PeerMeaning meaning)
{
    // Must follow the order of PeerMeaning, since the enum's value is used directly as the index:
    // Accepted is 0, and OrderQuestion is 4, the fifth name. A meaning inserted in the middle of
    // the enum needs its name at the same place here, or the names after it move to the wrong
    // meanings.
    const char *const names[] = {"accepted", "refused", "unknown", "reminder", "order question", "other question",
                                 "other business"};
    return QString::fromLatin1(names[int(meaning)]);
}

// Needs an exact match on the bare code, so pass it before with_exchange has added a suffix:
// 600000 is found, 600000.SH is not.
QString peer_security_name(const QString &code)
{
    for (const Security &s : kNames)
        if (code == QLatin1String(s.code))
            return QString::fromUtf8(s.name);
    // A code that is not in the table, even an empty one, still gets a name, so {name} leaves no
    // gap in a message. Several codes can share this one, so it does not identify a security.
    return QStringLiteral("测试股份");
}

// None of these is in kNames, and it has to stay so: a text with {other} speaks of a security the
// order is not for, and a code in both lists could make it the order's own.
QStringList peer_other_codes()
{
    // with_exchange gives .SH to four of these (600519, 688981, 601012, 603259) and .SZ to the
    // other four, so {otherx} can appear with either suffix. Codes are strings because the leading
    // zeros, as in 002594, belong to them.
    return {"600519", "002594", "688981", "002415", "601012", "000333", "300059", "603259"};
}
