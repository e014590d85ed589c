// Request codes of the firm's servers, with the request length and the answer capacity that
// the sender passes. One table for stratdesk, refresher and hubserver.
#pragma once
#include <cstdint>

enum CtlCode : int32_t {
    CTL_LEN_UPDATE_ZIP = 3,
    CTL_DOWNLOAD_UPDATE_ZIP = 4,
    CTL_VERSION = 5,
    CTL_GONGGAO = 100,
    CTL_JUNZHI_TODAY = 104,
    CTL_JUNZHI_HIS = 105,
    CTL_TEYISHUZI_TODAY = 107,
    CTL_JIANGENZHENGFANG_TODAY = 108,
    CTL_YOUXIANGGONGHAO_TODAY = 110,
    CTL_4KA_TODAY = 111,
    CTL_JIANGENZHENGFANG_HIS = 113,
    CTL_YOUXIANGGONGHAO_HIS = 114,
    CTL_4KA_HIS = 115,
    CTL_FADONGJI = 117,
    CTL_TEYISHUZI_HIS = 118,
    CTL_MODULE_SID = 119,
    CTL_LOGIN = 120,
    CTL_SHIJIANMIDU_TODAY = 128,
    CTL_SHIJIANMIDU_HIS = 129,
    CTL_YUCELIANG_TODAY = 130,
    CTL_YUCELIANG_HIS = 131,
    CTL_YINLICHANG_TODAY_ALL = 132,
    CTL_YALIZHICHENG_TODAY = 133,
    CTL_SOUSUO_1 = 135,
    CTL_SOUSUO_3 = 137,
    CTL_SOUSUO_2 = 138,
    CTL_SOUSUO_5 = 141,
    CTL_SOUSUO_4 = 142,
    CTL_ZONGHE_XIAOLV_TODAY = 148,
    CTL_ZONGHE_XIAOLV_HIS = 149,
    CTL_YUCELIANGCHUANYUENWAY_TODAY = 150,
    CTL_YUCELIANGCHUANYUENWAY_HIS = 151,
    CTL_DAYLINE = 156,
    CTL_JIJIN = 157,
    CTL_ADD_GONGGAO = 158,
    CTL_GONGGAO_LANCHUAN1 = 159,
    CTL_ADD_GONGGAO_LANCHUAN = 160,
    CTL_GONGGAO_LANCHUAN2 = 161,
    CTL_FENXING = 162,
    CTL_ZHOUQIYINYANGXIAN = 163,
    CTL_AK_LIST = 164,
    CTL_SHOUJI_LOGIN_AGAIN = 167,
    CTL_SHOUJI_LOGIN = 170,
    CTL_INFOALL = 172,
    CTL_FENXING_ZONGHE2 = 175,
    CTL_FENXING_ZONGHE = 177,
    CTL_NEW_DATA = 200,
    CTL_NEW_DATA_LIST = 203,
    CTL_FENSHI_Y = 1102,
    CTL_FENSHI_N = 1103,
    CTL_FENSHI_YN = 1106,
    CTL_MODULE_SID_MD5 = 1119,
    CTL_YINLICHANG_TODAY_MD5 = 1132,
    CTL_YALIZHICHENG_TODAY_MD5 = 1133,
    CTL_JIJIN_MD5 = 1157,
    CTL_LOGIN_SHOUJIHAO = 1200,
};

// The MD5 probe of a shared list is its data code plus this offset.
constexpr int32_t CTL_MD5_OFFSET = 1000;

struct CtlInfo {
    int32_t code;
    const char *name;
    int32_t request_len;  // 0: no request buffer
    int32_t answer_len;   // 0: no answer buffer
};

// Looks a code up in the table; null for a code the system does not know.
const CtlInfo *ctl_info(int32_t code);

// The whole table, for tools that walk it (the stand-in server, tests).
const CtlInfo *ctl_table(int *count);
