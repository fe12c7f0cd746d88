#pragma once
// The two word-list dialogs of the word query: a list of words in the
// user's own order (w_plgl1), and a list of word beginnings, endings or
// inner parts to filter the rows by (w_plgl).
#include "word_list.h"

#include <rt/windows.h>

class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace kvt3::query {

class WPlgl1 : public rt::Dialog {
    Q_OBJECT
public:
    explicit WPlgl1(QWidget* parent = nullptr);
    void activated() override;
    bool closeQuery() override;
    // No cancel button: Esc stops an import (its loop looks) and leaves the
    // list; the window closes by 退出 or the close box.
    void reject() override {}

    QPushButton* cb_9; // 粘贴
    QPushButton* cb_7; // 排序
    QLabel* st_1;      // the hint of a large import
    QPushButton* cb_5; // 清空
    QPushButton* cb_8; // 向下插入
    QPushButton* cb_6; // 取消选中行
    QPushButton* cb_4; // 向上插入
    QPushButton* cb_1; // 导入
    QPushButton* cb_2; // 退出
    QPushButton* cb_3; // 另存为
    WordList* dw_1;

public slots:
    void cb_1_clicked();
    void cb_2_clicked();
};

class WPlgl : public rt::Dialog {
    Q_OBJECT
public:
    explicit WPlgl(QWidget* parent = nullptr);
    // As the custom order: Esc leaves the typed list alone.
    void reject() override {}

    QPushButton* cb_9;  // 粘贴
    QPushButton* cb_8;  // 向下插入
    QPushButton* cb_6;  // 取消选中行
    QPushButton* cb_4;  // 向上插入
    QRadioButton* rb_3; // 全匹配
    QRadioButton* rb_2; // 词尾
    QRadioButton* rb_1; // 词首
    QPushButton* cb_3;  // 另存为
    QPushButton* cb_2;  // 退出
    QPushButton* cb_1;  // 导入
    WordList* dw_1;
    QGroupBox* gb_1;

public slots:
    void cb_1_clicked();
    void cb_2_clicked();
};

} // namespace kvt3::query
