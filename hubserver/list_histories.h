// Whole history blobs of the list families whose histories other answers carry too (the
// fractal chart feed sends JiangEnZhengFang and ShiJianMiDu histories in its batch answers),
// exactly as the family's own history request answers them. sec is a market index.
#pragma once
#include <QByteArray>

QByteArray hub_jiangenzhengfang_history(int sec);  // JIANGENZHENGFANG_HIS_DATA, 18032 bytes
QByteArray hub_shijianmidu_history(int sec);       // SHIJIANMIDU_HIS_DATA, 12032 bytes
