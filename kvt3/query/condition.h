#pragma once
// A combined query's condition as a tree: built from the two condition rows
// of the combined query window, or read back from its saved text. The text
// is only ever shown and saved; the statement comes from the tree, with
// every value bound.
#include <QString>
#include <QVariant>

#include <vector>

namespace kvt3::query::cond {

// The columns a condition may name, in the order of the column list.
enum class Column { Da, Lx2, Lx3, Qbf, Hbf, Xh, Xh1, Id };
enum class Op { Eq, Ne, Lt, Gt, Le, Ge, Like, NotLike, IsNull, IsNotNull };

struct Node {
    enum class Kind { Test, And, Or, Not };
    Kind kind = Kind::Test;
    // A test: the column, the comparison and its value (a QString or a
    // qint64; none for the null tests).
    Column column = Column::Da;
    Op op = Op::Eq;
    QVariant value;
    // And and Or: two parts; Not: one.
    std::vector<Node> parts;

    bool operator==(const Node& other) const;
};

Node test(Column column, Op op, const QVariant& value = {});
Node both(Node left, Node right);
Node either(Node left, Node right);
Node negation(Node part);

// The column's name in the word table (and in a condition's text).
QString columnName(Column column);
bool isNumberColumn(Column column);

// The condition as the window keeps and saves it: a text value between
// apostrophes, an apostrophe in it doubled.
QString text(const Node& condition);

// One condition row: the numbers of its column and match-kind items (1 to
// 8) and the value as typed.
struct Row {
    int column = 1;
    int kind = 1;
    QString value;
};
enum class Combiner { And = 1, Or = 2, AndNot = 3 };

struct Built {
    Node condition;
    QString refusal; // the "提示" text; the condition counts only without one
    bool ok() const { return refusal.isEmpty(); }
};
// Row 1 must have a value; row 2 without one is left out with the combiner.
Built build(const Row& first, Combiner combiner, const Row& second);

struct Parsed {
    Node condition;
    QString refusal;
    bool ok() const { return refusal.isEmpty(); }
};
// Reads a condition in the language text() writes, keywords and column
// names in any case; anything else is refused, naming the first token it
// could not read.
Parsed parse(const QString& text);

// The text refusing a value or a token: "条件格式不正确，无法识别：" and it.
QString unreadable(const QString& what);

} // namespace kvt3::query::cond
