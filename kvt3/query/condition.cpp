/*
 * Reads query conditions as text, or builds them from two form rows, into a tree of Node values,
 * and writes a tree back as text. A Test leaf holds a column, an operator and a value; And and Or
 * hold two parts and Not holds one. parse splits the text into tokens and then descends through
 * or, then and, then not and parentheses, with caps on the number of terms and on nesting depth.
 * build turns each row's column and kind numbers into one test and joins them with the chosen
 * combiner. text adds parentheses only where precedence needs them, and a refusal carries a
 * message naming the part that could not be read.
 */
#include "condition.h"

#include <QHash>

#include <optional>

namespace kvt3::query::cond {

namespace {

// The order follows the Column values: columnName indexes this array by int(column), comparison
// turns a matched word into Column(i), and rowCondition maps form columns 1 to 8 onto indices 0 to
// 7.
const QString kColumns[] = {QStringLiteral("da"),  QStringLiteral("lx2"), QStringLiteral("lx3"),
                            QStringLiteral("qbf"), QStringLiteral("hbf"), QStringLiteral("xh"),
                            QStringLiteral("xh1"), QStringLiteral("编号")};

// Nesting beyond this is refused rather than followed down the stack.
constexpr int kMaxDepth = 100;
// More terms than this in one condition are refused before the tree is built.
constexpr int kMaxTerms = 500;

// Or binds loosest at 1 and a test binds tightest at 4; text wraps a part in parentheses when it
// binds looser than its parent.
int precedence(const Node& n) {
    switch (n.kind) {
    case Node::Kind::Or:
        return 1;
    case Node::Kind::And:
        return 2;
    case Node::Kind::Not:
        return 3;
    case Node::Kind::Test:
        break;
    }
    return 4;
}

// Word operators carry their own spaces, so column, operator and value can be joined with nothing
// between them: da + " like " + 'a%'.
QString opText(Op op) {
    switch (op) {
    case Op::Eq:
        return QStringLiteral("=");
    case Op::Ne:
        return QStringLiteral("<>");
    case Op::Lt:
        return QStringLiteral("<");
    case Op::Gt:
        return QStringLiteral(">");
    case Op::Le:
        return QStringLiteral("<=");
    case Op::Ge:
        return QStringLiteral(">=");
    case Op::Like:
        return QStringLiteral(" like ");
    case Op::NotLike:
        return QStringLiteral(" not like ");
    case Op::IsNull:
        return QStringLiteral(" is null");
    case Op::IsNotNull:
        return QStringLiteral(" is not null");
    }
    return {};
}

// Text is quoted with each inner apostrophe doubled, so it's becomes 'it''s'. The invalid value of
// an is null test gives no text, and any other value is written as an integer.
QString valueText(const QVariant& v) {
    if (v.typeId() == QMetaType::QString)
        return u'\'' + v.toString().replace(u'\'', QStringLiteral("''")) + u'\'';
    if (!v.isValid())
        return {};
    return QString::number(v.toLongLong());
}

QString wrapped(const Node& n, bool parens) {
    const QString t = text(n);
    return parens ? u'(' + t + u')' : t;
}

// --- tokens ------------------------------------------------------------------

struct Token {
    // End is the single marker closing every token list. Bad covers unclosed text, an integer that
    // does not fit in 64 bits, and any run of marks that is not an operator.
    enum class Type { End, Word, Text, Integer, Symbol, Open, Close, Bad };
    Type type = Type::End;
    QString raw;    // as written
    QVariant value; // a text's inside, an integer's number
};

bool wordStart(QChar c) {
    return c.isLetter() || c == u'_';
}
bool wordPart(QChar c) {
    return c.isLetterOrNumber() || c == u'_';
}

// The list always ends with one End token, so the parser's at() never reads past it. raw keeps
// each token as written, for keyword matching, operator lookup and refusal messages.
QList<Token> tokens(const QString& s) {
    QList<Token> out;
    qsizetype p = 0;
    const qsizetype n = s.size();
    while (p < n) {
        const QChar c = s[p];
        if (c.isSpace()) {
            ++p;
            continue;
        }
        const qsizetype start = p;
        Token t;
        if (c == u'(' || c == u')') {
            t.type = c == u'(' ? Token::Type::Open : Token::Type::Close;
            ++p;
        } else if (c == u'\'') {
            QString inside;
            bool closed = false;
            ++p;
            while (p < n) {
                if (s[p] == u'\'') {
                    if (p + 1 < n && s[p + 1] == u'\'') {
                        inside += u'\'';
                        p += 2;
                        continue;
                    }
                    ++p;
                    closed = true;
                    break;
                }
                inside += s[p++];
            }
            t.type = closed ? Token::Type::Text : Token::Type::Bad;
            t.value = inside;
        } else if (c.isDigit() || (c == u'-' && p + 1 < n && s[p + 1].isDigit())) {
            ++p;
            while (p < n && s[p].isDigit())
                ++p;
            bool ok = false;
            const qint64 v = QStringView(s).mid(start, p - start).toLongLong(&ok);
            t.type = ok ? Token::Type::Integer : Token::Type::Bad;
            t.value = v;
        } else if (wordStart(c)) {
            while (p < n && wordPart(s[p]))
                ++p;
            t.type = Token::Type::Word;
        } else {
            // The two-character operators are tried before the single ones, so "<=" is not split
            // into "<" and "=".
            static const QString two[] = {QStringLiteral("<="), QStringLiteral(">="),
                                          QStringLiteral("<>"), QStringLiteral("!=")};
            for (const QString& op : two)
                if (QStringView(s).mid(p).startsWith(op)) {
                    t.type = Token::Type::Symbol;
                    p += 2;
                    break;
                }
            if (t.type != Token::Type::Symbol && (c == u'=' || c == u'<' || c == u'>')) {
                t.type = Token::Type::Symbol;
                ++p;
            }
            if (t.type != Token::Type::Symbol) {
                // A run of other marks is named as one: ";", "--", "/*". A
                // mark that counts as a number but is neither digit nor
                // letter (①, ², Ⅷ) is one too: every character moves on.
                t.type = Token::Type::Bad;
                ++p;
                while (p < n && !s[p].isSpace() && !wordPart(s[p]) && s[p] != u'\'' &&
                       s[p] != u'(' && s[p] != u')')
                    ++p;
            }
        }
        t.raw = s.mid(start, p - start);
        out << t;
    }
    // The End sentinel, with empty raw text.
    out << Token{};
    return out;
}

class Parser {
public:
    explicit Parser(const QString& s) : m_tokens(tokens(s)) {}

    // Terms are counted before any parsing, one per "or" or "and" word. Quoted text never counts,
    // since it is a Text token. Passing the cap refuses at once and names the extra combiner, the
    // token after it and an ellipsis.
    Parsed run() {
        Parsed r;
        // The tree, its texts and its end go once down per term: a saved
        // condition of thousands would run the stack out (and the database
        // refuses about 2,000 anyway).
        int terms = 1;
        for (qsizetype i = 0; i < m_tokens.size(); ++i) {
            const Token& t = m_tokens[i];
            if (t.type == Token::Type::Word &&
                (t.raw.compare(QLatin1String("or"), Qt::CaseInsensitive) == 0 ||
                 t.raw.compare(QLatin1String("and"), Qt::CaseInsensitive) == 0) &&
                ++terms > kMaxTerms) {
                r.refusal =
                    unreadable(t.raw + u' ' + m_tokens.value(i + 1).raw + QStringLiteral("…"));
                return r;
            }
        }
        // The condition has to use every token up to End. With "xh=1 xh=2" parsing stops at the
        // second xh, so the text is refused naming "xh". Any refusal names the token where parsing
        // stopped.
        std::optional<Node> c = condition(0);
        if (c && at().type != Token::Type::End)
            c.reset();
        if (!c)
            r.refusal = unreadable(at().raw);
        else
            r.condition = std::move(*c);
        return r;
    }

private:
    const Token& at() const { return m_tokens[m_pos]; }
    bool keyword(const char* word) const {
        return at().type == Token::Type::Word &&
               at().raw.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
    }

    // Or chains grow to the left: a or b or c becomes either(either(a, b), c). and binds tighter
    // because each operand is a whole conjunction.
    std::optional<Node> condition(int depth) {
        std::optional<Node> left = conjunction(depth);
        while (left && keyword("or")) {
            ++m_pos;
            std::optional<Node> right = conjunction(depth);
            if (!right)
                return std::nullopt;
            left = either(std::move(*left), std::move(*right));
        }
        return left;
    }

    std::optional<Node> conjunction(int depth) {
        std::optional<Node> left = negated(depth);
        while (left && keyword("and")) {
            ++m_pos;
            std::optional<Node> right = negated(depth);
            if (!right)
                return std::nullopt;
            left = both(std::move(*left), std::move(*right));
        }
        return left;
    }

    // depth grows only through not and parentheses, and it is refused at 100. Long and/or chains
    // do not deepen it; the term cap bounds those instead.
    std::optional<Node> negated(int depth) {
        if (depth >= kMaxDepth)
            return std::nullopt;
        if (keyword("not")) {
            ++m_pos;
            std::optional<Node> part = negated(depth + 1);
            if (!part)
                return std::nullopt;
            return negation(std::move(*part));
        }
        if (at().type == Token::Type::Open) {
            ++m_pos;
            std::optional<Node> inner = condition(depth + 1);
            if (!inner || at().type != Token::Type::Close)
                return std::nullopt;
            ++m_pos;
            return inner;
        }
        return comparison();
    }

    // A test is a column word followed by one of three forms: "is [not] null", "[not] like" with
    // quoted text, or a comparison symbol with quoted text or an integer. The column type is not
    // checked here.
    std::optional<Node> comparison() {
        if (at().type != Token::Type::Word)
            return std::nullopt;
        std::optional<Column> column;
        for (int i = 0; i < 8; ++i)
            if (at().raw.compare(kColumns[i], Qt::CaseInsensitive) == 0)
                column = Column(i);
        if (!column)
            return std::nullopt;
        ++m_pos;
        if (keyword("is")) {
            ++m_pos;
            Op op = Op::IsNull;
            if (keyword("not")) {
                ++m_pos;
                op = Op::IsNotNull;
            }
            if (!keyword("null"))
                return std::nullopt;
            ++m_pos;
            return test(*column, op);
        }
        if (keyword("not") || keyword("like")) {
            Op op = Op::Like;
            if (keyword("not")) {
                ++m_pos;
                op = Op::NotLike;
                if (!keyword("like"))
                    return std::nullopt;
            }
            ++m_pos;
            if (at().type != Token::Type::Text)
                return std::nullopt;
            return test(*column, op, m_tokens[m_pos++].value);
        }
        if (at().type != Token::Type::Symbol)
            return std::nullopt;
        static const QHash<QString, Op> ops{
            {QStringLiteral("="), Op::Eq},  {QStringLiteral("<>"), Op::Ne},
            {QStringLiteral("!="), Op::Ne}, {QStringLiteral("<"), Op::Lt},
            {QStringLiteral(">"), Op::Gt},  {QStringLiteral("<="), Op::Le},
            {QStringLiteral(">="), Op::Ge}};
        // Every Symbol the tokenizer produces is one of these seven keys, so this lookup always
        // finds its operator.
        const Op op = ops.value(at().raw);
        ++m_pos;
        if (at().type != Token::Type::Text && at().type != Token::Type::Integer)
            return std::nullopt;
        return test(*column, op, m_tokens[m_pos++].value);
    }

    QList<Token> m_tokens;
    qsizetype m_pos = 0;
};

// The whole value, blanks aside, as an integer.
std::optional<qint64> integerValue(const QString& value) {
    // A size of two means exactly one token plus End: " 42 " passes, but "4 2" and "42x" do not.
    const QList<Token> t = tokens(value);
    if (t.size() != 2 || t[0].type != Token::Type::Integer)
        return std::nullopt;
    return t[0].value.toLongLong();
}

// The whole value, blanks aside, as one text between apostrophes.
std::optional<QString> literalValue(const QString& value) {
    const QList<Token> t = tokens(value);
    if (t.size() != 2 || t[0].type != Token::Type::Text)
        return std::nullopt;
    return t[0].value.toString();
}

// Kinds 1, 2 and 3 are starts with, ends with and contains, and kind 8 is does not contain. The
// value goes into the like pattern as typed, so any % or _ it holds acts as a wildcard. Kinds 4 to
// 7 compare with =, >, < and <>. Out-of-range numbers give no condition.
std::optional<Node> rowCondition(const Row& row) {
    if (row.column < 1 || row.column > 8 || row.kind < 1 || row.kind > 8)
        return std::nullopt;
    const Column column = Column(row.column - 1);
    const QString& v = row.value;
    switch (row.kind) {
    case 1:
        return test(column, Op::Like, v + u'%');
    case 2:
        return test(column, Op::Like, u'%' + v);
    case 3:
        return test(column, Op::Like, u'%' + v + u'%');
    case 8:
        return test(column, Op::NotLike, u'%' + v + u'%');
    default:
        break;
    }
    // Anything left over here is kind 7, which becomes Ne.
    const Op op = row.kind == 4 ? Op::Eq : row.kind == 5 ? Op::Gt : row.kind == 6 ? Op::Lt : Op::Ne;
    // On xh, xh1 and 编号 the value must be a whole integer: "12" gives xh>12, and "abc" is refused.
    if (isNumberColumn(column)) {
        const std::optional<qint64> n = integerValue(v);
        if (!n)
            return std::nullopt;
        return test(column, op, *n);
    }
    // Equality on a text column takes the value exactly as typed, with no quotes needed. The other
    // comparisons need a quoted literal: kind 5 on da with 'm' gives da>'m', and m without quotes
    // is refused.
    if (op == Op::Eq)
        return test(column, op, v);
    const std::optional<QString> literal = literalValue(v);
    if (!literal)
        return std::nullopt;
    return test(column, op, *literal);
}

} // namespace

// parts are compared recursively. For tests the value types must also match, so a text '5' and an
// integer 5 stay different.
bool Node::operator==(const Node& other) const {
    if (kind != other.kind || parts != other.parts)
        return false;
    if (kind != Kind::Test)
        return true;
    return column == other.column && op == other.op && value.typeId() == other.value.typeId() &&
           value == other.value;
}

Node test(Column column, Op op, const QVariant& value) {
    Node n;
    n.column = column;
    n.op = op;
    n.value = value;
    return n;
}

Node both(Node left, Node right) {
    Node n;
    n.kind = Node::Kind::And;
    n.parts.push_back(std::move(left));
    n.parts.push_back(std::move(right));
    return n;
}

Node either(Node left, Node right) {
    Node n;
    n.kind = Node::Kind::Or;
    n.parts.push_back(std::move(left));
    n.parts.push_back(std::move(right));
    return n;
}

Node negation(Node part) {
    Node n;
    n.kind = Node::Kind::Not;
    n.parts.push_back(std::move(part));
    return n;
}

QString columnName(Column column) {
    return kColumns[int(column)];
}

bool isNumberColumn(Column column) {
    return column == Column::Xh || column == Column::Xh1 || column == Column::Id;
}

QString text(const Node& n) {
    switch (n.kind) {
    case Node::Kind::Test:
        return columnName(n.column) + opText(n.op) + valueText(n.value);
    case Node::Kind::Not:
        // Only an And or Or part gets parentheses, so not not x prints with none.
        return QStringLiteral("not ") + wrapped(n.parts[0], precedence(n.parts[0]) < 3);
    case Node::Kind::And:
    case Node::Kind::Or: {
        const int own = precedence(n);
        const Node& right = n.parts[1];
        // "and  not": the combiner's text, followed by its one space.
        const QString join = n.kind == Node::Kind::Or        ? QStringLiteral(" or ")
                             : right.kind == Node::Kind::Not ? QStringLiteral(" and  ")
                                                             : QStringLiteral(" and ");
        // The right side is also wrapped at equal precedence, because parsed chains grow to the
        // left. either(a, either(b, c)) prints as a or (b or c), which keeps its shape when read
        // back, while both(either(a, b), c) prints as (a or b) and c.
        return wrapped(n.parts[0], precedence(n.parts[0]) < own) + join +
               wrapped(right, precedence(right) <= own);
    }
    }
    return {};
}

// An empty first value refuses with a fixed message. An empty second value uses the first row
// alone and ignores the combiner. AndNot negates the second row, for example da like 'a%' and  not
// xh=3.
Built build(const Row& first, Combiner combiner, const Row& second) {
    Built b;
    if (first.value.isEmpty()) {
        b.refusal = QStringLiteral("第一行查询条件组合不完整，不能进行查询");
        return b;
    }
    std::optional<Node> one = rowCondition(first);
    if (!one) {
        b.refusal = unreadable(first.value);
        return b;
    }
    if (second.value.isEmpty()) {
        b.condition = std::move(*one);
        return b;
    }
    std::optional<Node> two = rowCondition(second);
    if (!two) {
        b.refusal = unreadable(second.value);
        return b;
    }
    switch (combiner) {
    case Combiner::Or:
        b.condition = either(std::move(*one), std::move(*two));
        break;
    case Combiner::AndNot:
        b.condition = both(std::move(*one), negation(std::move(*two)));
        break;
    case Combiner::And:
        b.condition = both(std::move(*one), std::move(*two));
        break;
    }
    return b;
}

Parsed parse(const QString& text) {
    return Parser(text).run();
}

// The fixed message is followed by the text that could not be read.
QString unreadable(const QString& what) {
    return QStringLiteral("条件格式不正确，无法识别：") + what;
}

} // namespace kvt3::query::cond
