// The number writers.
//
// Decimal: the value is divided by 10^19 again and again (one 128-by-64-bit
// division per limb, from the top), each remainder giving 19 digits, so a
// 1,234-digit number costs about 65 limb passes. Grouping puts a comma before
// every group of three digits counted from the right.
// Binary, octal and hex take groups of 1, 3 or 4 bits aligned so that the
// last group ends at bit 0.
// Block layout: blocks are counted from the right, so only the front block
// can be short; it is padded with spaces to keep the columns aligned.
#include "core/number_format.h"

namespace {

constexpr u64 TEN19 = 10000000000000000000ull;
constexpr int DECIMAL_CHUNK = 19;
constexpr int CHUNKS_MAX = (DECIMAL_DIGITS_MAX + DECIMAL_CHUNK - 1) / DECIMAL_CHUNK;

// Appends characters to a bounded buffer, always leaving room for the zero.
struct Writer {
    char* out;
    int capacity;
    int length = 0;

    int room() const { return capacity - 1 - length; }
    bool put(char c) {
        if (room() <= 0) return false;
        out[length++] = c;
        return true;
    }
    void put_run(char c, int count) {
        for (int i = 0; i < count; ++i) put(c);
    }
    void put_line_end(LineEnd line_end) {
        if (line_end == LineEnd::crlf) put('\r');
        put('\n');
    }
    int finish() {
        if (capacity > 0) out[length] = '\0';
        return length;
    }
};

// Decimal digits of n, most significant first; returns the count (at least 1).
int decimal_digits(const BigNum& n, char* digits) {
    u64 chunks[CHUNKS_MAX + 1];
    int chunk_count = 0;
    BigNum v = n;
    while (v.len > 0) {
        u64 rem = 0;
        for (int i = v.len - 1; i >= 0; --i) {
            u128 cur = u128_make(rem, v.limb[i]);
            v.limb[i] = static_cast<u64>(cur / TEN19);
            rem = static_cast<u64>(cur % TEN19);
        }
        while (v.len > 0 && v.limb[v.len - 1] == 0) --v.len;
        chunks[chunk_count++] = rem;
    }
    if (chunk_count == 0) {
        digits[0] = '0';
        return 1;
    }
    int count = 0;
    char tmp[DECIMAL_CHUNK];
    for (int c = chunk_count - 1; c >= 0; --c) {
        u64 x = chunks[c];
        for (int i = DECIMAL_CHUNK - 1; i >= 0; --i) {
            tmp[i] = static_cast<char>('0' + x % 10);
            x /= 10;
        }
        int start = 0;
        if (c == chunk_count - 1)
            while (start < DECIMAL_CHUNK - 1 && tmp[start] == '0') ++start;
        for (int i = start; i < DECIMAL_CHUNK; ++i) digits[count++] = tmp[i];
    }
    return count;
}

int write_grouped(const char* digits, int count, char* out, int capacity) {
    Writer w{out, capacity};
    for (int i = 0; i < count; ++i) {
        if (i > 0 && (count - i) % 3 == 0 && !w.put(',')) break;
        if (!w.put(digits[i])) break;
    }
    return w.finish();
}

int bits_per_digit(int base) {
    return base == 2 ? 1 : base == 8 ? 3 : 4;
}

// Bit p of n, reading positions from MAX_BITS up as zero.
unsigned bit_at(const BigNum& n, int p) {
    if (p >= MAX_BITS || p >= 64 * n.len) return 0;
    return static_cast<unsigned>((n.limb[p / 64] >> (p % 64)) & 1);
}

int power_of_two_digits(const BigNum& n, int base, char* out, int capacity) {
    static const char HEX[] = "0123456789ABCDEF";
    int step = bits_per_digit(base);
    int bits = bn_bit_length(n);
    if (bits > MAX_BITS) bits = MAX_BITS;
    int count = bits == 0 ? 1 : (bits + step - 1) / step;
    Writer w{out, capacity};
    for (int g = count - 1; g >= 0; --g) {
        unsigned value = 0;
        for (int b = step - 1; b >= 0; --b) value = (value << 1) | bit_at(n, g * step + b);
        if (!w.put(HEX[value])) break;
    }
    return w.finish();
}

// The separator written after block i (not the last): a space, or a line
// end and an indent of one block and one space at the end of a line.
void write_separator(Writer& w, int i, int block, int per_line, LineEnd line_end) {
    if (per_line == 1) {
        w.put_line_end(line_end);
    } else if (i == 0 || i % (per_line - 1) != 0) {
        w.put(' ');
    } else {
        w.put_line_end(line_end);
        w.put_run(' ', block + 1);
    }
}

int separator_length(int i, int block, int per_line, LineEnd line_end) {
    int end_length = line_end == LineEnd::crlf ? 2 : 1;
    if (per_line == 1) return end_length;
    if (i == 0 || i % (per_line - 1) != 0) return 1;
    return end_length + block + 1;
}

}  // namespace

int format_decimal_grouped(const BigNum& n, char* out, int capacity) {
    char digits[DECIMAL_DIGITS_MAX];
    int count = decimal_digits(n, digits);
    return write_grouped(digits, count, out, capacity);
}

int format_u128_grouped(u128 v, char* out, int capacity) {
    char digits[40];
    char reversed[40];
    int count = 0;
    do {
        reversed[count++] = static_cast<char>('0' + static_cast<int>(v % 10));
        v /= 10;
    } while (v != 0);
    for (int i = 0; i < count; ++i) digits[i] = reversed[count - 1 - i];
    return write_grouped(digits, count, out, capacity);
}

int format_digits(const BigNum& n, int base, char* out, int capacity) {
    if (base != 10) return power_of_two_digits(n, base, out, capacity);
    char digits[DECIMAL_DIGITS_MAX];
    int count = decimal_digits(n, digits);
    Writer w{out, capacity};
    for (int i = 0; i < count && w.put(digits[i]); ++i) {
    }
    return w.finish();
}

int layout_blocks(const char* digits, int count, int block, int per_line, LineEnd line_end, char* out,
                  int capacity) {
    Writer w{out, capacity};
    int end_length = line_end == LineEnd::crlf ? 2 : 1;
    if (count <= 0 || block <= 0 || per_line <= 0) {
        if (w.room() >= end_length) w.put_line_end(line_end);
        return w.finish();
    }
    int pad = count > block ? (block - count % block) % block : 0;
    int padded = count + pad;
    int blocks = count > block ? padded / block : 1;
    int width = count > block ? block : count;
    int pos = -pad;  // index into digits of the next character; negative while padding
    for (int i = 0; i < blocks; ++i) {
        int separator = i == 0 ? 0 : separator_length(i - 1, block, per_line, line_end);
        bool rule_allows = w.room() >= block + 8;
        bool fits = w.room() >= separator + width + end_length;
        if (!rule_allows || !fits) break;
        if (i > 0) write_separator(w, i - 1, block, per_line, line_end);
        for (int k = 0; k < width; ++k, ++pos) w.put(pos < 0 ? ' ' : digits[pos]);
    }
    if (w.room() >= end_length) w.put_line_end(line_end);
    return w.finish();
}

int layout_blocks_capacity(int count, int block, int per_line, LineEnd line_end) {
    int end_length = line_end == LineEnd::crlf ? 2 : 1;
    if (count <= 0 || block <= 0 || per_line <= 0) return end_length + 1;
    int blocks = count > block ? (count + block - 1) / block : 1;
    int length = (count > block ? blocks * block : count) + end_length;
    for (int i = 0; i + 1 < blocks; ++i) length += separator_length(i, block, per_line, line_end);
    return length + block + 9;
}

int digit_blocks_text(const BigNum& n, char* out, int capacity) {
    char digits[DECIMAL_DIGITS_MAX];
    int count = decimal_digits(n, digits);
    return layout_blocks(digits, count, 6, 10, LineEnd::crlf, out, capacity);
}
