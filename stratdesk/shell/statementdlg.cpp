/*
 * Shows a fixed HTML text and turns the user's choice into a dialog result. The text is compiled
 * in as UTF-8 bytes, decoded by statement_html() and set once in the constructor. The two slots
 * end the dialog through accept() or reject(), and run_startup() goes on only for Accepted.
 */
#include "statementdlg.h"
#include "ui_statementdlg.h"

namespace {

// The firm's statement; every paragraph without margins and with a 32 px first-line indent.
const char kStatement[] = R"HTML(<html><body>
<p align="center" style="margin:0;"><span style="color:#0000ff; font-weight:bold;">中国澜川证券股份有限公司</span></p>
<p align="center" style="margin:0;"><span style="color:#0000ff; font-weight:bold;">Lumen Tactics Club 策略交易平台风险揭示书</span></p>
<p style="margin:0;"><br/></p>
<div style="color:#0000ff;">
<p style="margin:0; text-indent:32px;">尊敬的投资者：</p>
<p style="margin:0; text-indent:32px;">QVZ策略平台是本公司为具备一定证券投资经验、能够独立判断并承担风险的客户提供的行情分析与策略辅助工具。平台提供的各类指标、列表、图形及条件单功能，仅供投资者参考，不构成任何投资建议或收益承诺。</p>
<p style="margin:0;"><br/></p>
<p style="margin:0; text-indent:32px;"><span style="color:#ff0000; font-weight:bold;">请您在使用本平台前仔细阅读本风险揭示书的全部内容。您安装、注册、登录或以其他任何方式使用本平台，即视为您已充分了解并愿意承担本揭示书所列的各项风险。</span></p>
<p style="margin:0;"><br/></p>
<p style="margin:0; text-indent:32px;"><b>一、策略风险</b></p>
<p style="margin:0; text-indent:32px;">1. 平台的指标与信号均由历史数据按固定模型计算得出，历史表现不代表未来结果，模型在市场环境变化时可能失效。</p>
<p style="margin:0; text-indent:32px;">2. 平台提供的价格、时间、空间及能量等结构分析仅为技术参考，投资者应结合自身情况独立作出投资决策，并自行承担由此产生的盈亏。</p>
<p style="margin:0; text-indent:32px;">3. 条件单在条件满足时按预设价格档位委托，受行情跳空、流动性不足、涨跌停等因素影响，可能出现不成交、部分成交或成交价格偏离预期的情况。</p>
<p style="margin:0; text-indent:32px;">4. 投资者自行设置的策略参数、监控条件及委托数量如有错误，由此造成的损失由投资者自行承担。</p>
<p style="margin:0; text-indent:32px;">5. 证券市场价格受宏观经济、政策法规、行业变化及突发事件等多种因素影响，投资者可能损失部分或全部投资本金。</p>
<p style="margin:0;"><br/></p>
<p style="margin:0; text-indent:32px;"><b>二、技术风险</b></p>
<p style="margin:0; text-indent:32px;">1. 因网络中断、服务器故障、通信延迟或计算机软硬件故障，平台可能无法及时获取行情、计算信号或发送委托。</p>
<p style="margin:0; text-indent:32px;">2. 平台通过本机交易终端下达委托，交易终端的版本、窗口状态或登录状态变化，可能导致委托失败或重复。</p>
<p style="margin:0; text-indent:32px;">3. 行情数据可能存在延迟、错误或缺失，平台据此计算的结果可能与实际行情不符。</p>
<p style="margin:0; text-indent:32px;">4. 投资者的账户、密码及手机验证码如因保管不善被他人使用，由此产生的后果由投资者自行承担。</p>
<p style="margin:0;"><br/></p>
<p style="margin:0; text-indent:32px;"><b>三、平台权利与投资者保护</b></p>
<p style="margin:0; text-indent:32px;">1. 本公司有权根据法律法规、监管要求及业务需要，对平台的功能、指标及服务内容进行调整、升级或暂停，并将以适当方式通知投资者。</p>
<p style="margin:0; text-indent:32px;">2. 本公司依法保护投资者的个人信息，不会将其用于与本平台服务无关的用途。</p>
<p style="margin:0; text-indent:32px;">3. 投资者对平台服务有任何疑问或投诉，可通过本公司客户服务渠道反映，本公司将依规及时处理。</p>
<p style="margin:0; text-indent:32px;">4. 本揭示书未能列明证券投资的全部风险，投资者应充分认识市场风险，审慎作出投资决策。</p>
</div>
</body></html>)HTML";

}  // namespace

statementDlg::statementDlg(QWidget *parent) : QDialog(parent), ui(new Ui::statementDlg)
{
    ui->setupUi(this);
    // Removes only the close button hint and keeps the other window flags. Esc still works and
    // gives Rejected, the same result as the second button.
    setWindowFlags(windowFlags() & ~Qt::WindowCloseButtonHint);
    // A copy of the dialog's font, so only the size changes. The HTML sets no font size, so this
    // one governs the text: at 16 px the 32 px indent is two full-width characters.
    QFont f = font();
    f.setPixelSize(16);
    ui->textBrowser->setFont(f);
    ui->textBrowser->setHtml(statement_html());
}

// The form object only holds pointers; the widgets are children of the dialog and are deleted by
// QDialog.
statementDlg::~statementDlg() { delete ui; }

QString statementDlg::statement_html() { return QString::fromUtf8(kStatement); }

// Found by name: setupUi() connects slots called on_<object>_<signal>, so renaming a button in the
// form alone would cut it off.
void statementDlg::on_pushButton_clicked() { accept(); }

void statementDlg::on_pushButton_2_clicked() { reject(); }
