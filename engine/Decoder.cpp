// Sample decoding into display pixels and values (with the scaling tables), and the byte swap.
#include "engine/Decoder.h"

#include "engine/Geometry.h"

#include <cstring>

// Scale maps ScaleMin..ScaleMax linearly onto 0..255, and the 8- and 16-bit tables are rebuilt
// whenever either bound's bits change.
double ScaleMin = 0.0;
double ScaleMax = 0.0;

namespace {

// SwapEndian writes reversed samples here and returns it, so each result stays valid only until
// the next call; 16 bytes hold the widest size it accepts.
unsigned char SwapBuffer[16];

// Samples are little-endian after any reversal.
inline uint16_t Load16(const unsigned char *p)
{
    // The bytes are assembled by shifts, so the result does not depend on the host's byte order.
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
inline uint32_t Load32(const unsigned char *p)
{
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8)
           | (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
inline uint64_t Load64(const unsigned char *p)
{
    return static_cast<uint64_t>(Load32(p)) | (static_cast<uint64_t>(Load32(p + 4)) << 32);
}
inline double AsFloat(uint32_t bits)
{
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return static_cast<double>(f);
}
inline double AsDouble(uint64_t bits)
{
    double d;
    std::memcpy(&d, &bits, sizeof d);
    return d;
}
inline void StoreDouble(unsigned char *p, double d)
{
    std::memcpy(p, &d, sizeof d);
}

// Value of an integer grey sample in double form.
inline double Value8(unsigned char b, bool sign)
{
    // With sign set, the same bits read as two's complement: byte 0xFF gives -1, otherwise 255.
    return sign ? static_cast<double>(static_cast<int8_t>(b)) : b;
}
inline double Value16(uint16_t w, bool sign)
{
    return sign ? static_cast<double>(static_cast<int16_t>(w)) : w;
}
inline double Value32(uint32_t w, bool sign)
{
    return sign ? static_cast<double>(static_cast<int32_t>(w)) : w;
}

// Lookup tables of Scale() for 8- and 16-bit samples, indexed by the stored value's bits.
struct ScaleTable {
    // A table is tagged with the exact bit patterns of ScaleMin and ScaleMax and the Signed
    // setting it was built for. Bits are compared rather than values, so a NaN bound still matches
    // itself, and 0.0 and -0.0 count as different.
    bool valid = false;
    uint64_t minBits = 0, maxBits = 0;
    int sign = 0;
};
unsigned char Table8[256];
unsigned char Table16[65536];
ScaleTable Key8, Key16;

// True only when the table was built and none of ScaleMin, ScaleMax or Signed has changed since.
bool TableCurrent(const ScaleTable &key)
{
    uint64_t lo, hi;
    std::memcpy(&lo, &ScaleMin, 8);
    std::memcpy(&hi, &ScaleMax, 8);
    return key.valid && key.minBits == lo && key.maxBits == hi && key.sign == Signed;
}
void SetKey(ScaleTable &key)
{
    std::memcpy(&key.minBits, &ScaleMin, 8);
    std::memcpy(&key.maxBits, &ScaleMax, 8);
    key.sign = Signed;
    key.valid = true;
}
const unsigned char *GetTable8()
{
    if (!TableCurrent(Key8)) {
        // Each possible stored byte is scaled once, so decoding a row costs one lookup per sample.
        for (int i = 0; i < 256; ++i)
            Table8[i] = Scale(Value8(static_cast<unsigned char>(i), Signed != 0));
        SetKey(Key8);
    }
    return Table8;
}
const unsigned char *GetTable16()
{
    if (!TableCurrent(Key16)) {
        // The 16-bit table costs 65536 Scale calls per change of the bounds or sign, instead of
        // one call per sample decoded.
        for (int i = 0; i < 65536; ++i)
            Table16[i] = Scale(Value16(static_cast<uint16_t>(i), Signed != 0));
        SetKey(Key16);
    }
    return Table16;
}

// ---- specialised loops; Swap is a compile-time choice ----

template <bool Sign> void Grey8Double(const unsigned char *s, size_t n, unsigned char *d)
{
    for (size_t i = 0; i < n; ++i)
        StoreDouble(d + 8 * i, Value8(s[i], Sign));
}
void Grey8Table(const unsigned char *s, size_t n, unsigned char *d, const unsigned char *t)
{
    for (size_t i = 0; i < n; ++i)
        d[i] = t[s[i]];
}

template <bool Swap> inline uint16_t Word16(const unsigned char *p)
{
    // Under Swap the first byte is the high one, which is the same as reversing the pair and then
    // loading little-endian.
    return Swap ? static_cast<uint16_t>((p[0] << 8) | p[1]) : Load16(p);
}
template <bool Swap, bool Sign>
void Grey16Double(const unsigned char *s, size_t n, unsigned char *d)
{
    for (size_t i = 0; i < n; ++i)
        StoreDouble(d + 8 * i, Value16(Word16<Swap>(s + 2 * i), Sign));
}
template <bool Swap>
void Grey16Table(const unsigned char *s, size_t n, unsigned char *d, const unsigned char *t)
{
    for (size_t i = 0; i < n; ++i)
        d[i] = t[Word16<Swap>(s + 2 * i)];
}
template <bool Swap> void Grey16Top(const unsigned char *s, size_t n, unsigned char *d)
{
    // The most significant byte after any reversal.
    for (size_t i = 0; i < n; ++i)
        d[i] = Swap ? s[2 * i] : s[2 * i + 1];
}

template <bool Swap> inline uint32_t Word32(const unsigned char *p)
{
    uint32_t w = Load32(p);
    return Swap ? __builtin_bswap32(w) : w;
}
template <bool Swap, bool Sign>
void Grey32Double(const unsigned char *s, size_t n, unsigned char *d)
{
    for (size_t i = 0; i < n; ++i)
        StoreDouble(d + 8 * i, Value32(Word32<Swap>(s + 4 * i), Sign));
}
template <bool Swap, bool Sign>
void Grey32Scaled(const unsigned char *s, size_t n, unsigned char *d)
{
    for (size_t i = 0; i < n; ++i)
        d[i] = Scale(Value32(Word32<Swap>(s + 4 * i), Sign));
}
template <bool Swap> void Grey32Top(const unsigned char *s, size_t n, unsigned char *d)
{
    // Only the most significant byte of each 32-bit word is kept: the first byte when swapped, the
    // fourth otherwise, so 0x12345678 gives 0x12.
    for (size_t i = 0; i < n; ++i)
        d[i] = Swap ? s[4 * i] : s[4 * i + 3];
}

template <bool Swap, bool ToDouble> void Float32(const unsigned char *s, size_t n, unsigned char *d)
{
    for (size_t i = 0; i < n; ++i) {
        double x = AsFloat(Word32<Swap>(s + 4 * i));
        if (ToDouble)
            StoreDouble(d + 8 * i, x);
        else
            d[i] = Scale(x);
    }
}
template <bool Swap, bool ToDouble>
void Double64(const unsigned char *s, size_t n, unsigned char *d)
{
    for (size_t i = 0; i < n; ++i) {
        uint64_t w = Load64(s + 8 * i);
        double x = AsDouble(Swap ? __builtin_bswap64(w) : w);
        if (ToDouble)
            StoreDouble(d + 8 * i, x);
        else
            d[i] = Scale(x);
    }
}
// Each sample's Bytes bytes are copied into slots stride bytes apart, reversed under Swap; with
// stride 8 the bytes beyond Bytes in each slot are left as they were.
template <size_t Bytes, bool Swap>
void Colour(const unsigned char *s, size_t n, unsigned char *d, size_t stride)
{
    for (size_t i = 0; i < n; ++i) {
        const unsigned char *p = s + Bytes * i;
        unsigned char *q = d + stride * i;
        for (size_t k = 0; k < Bytes; ++k)
            q[k] = Swap ? p[Bytes - 1 - k] : p[k];
    }
}

}  // namespace

unsigned char Scale(double x)
{
    // Worked: with ScaleMin 0 and ScaleMax 1000, x 500 gives v 128, and x 1000 gives 256, which is
    // held at 255. A NaN fails both tests below and gives 0. Equal bounds give an infinite v (255
    // above the bound, 0 below) or NaN (0) at the bound itself.
    const double v = 256.0 * (x - ScaleMin) / (ScaleMax - ScaleMin);
    if (!(v >= 0.0))
        return 0;
    if (!(v <= 255.0))
        return 255;
    return static_cast<unsigned char>(v);  // 0 <= v <= 255 here: the conversion is defined
}

unsigned char *SwapEndian(const void *source, int size)
{
    switch (size) {
    case 2:
    case 3:
    case 4:
    case 8:
    case 16: {
        const auto *s = static_cast<const unsigned char *>(source);
        for (int i = 0; i < size; ++i)
            SwapBuffer[i] = s[size - 1 - i];
        break;
    }
    default:
        break;
    }
    return SwapBuffer;
}

void FromTo(const void *sample, void *destination, int toDouble)
{
    const auto *s = static_cast<const unsigned char *>(sample);
    auto *d = static_cast<unsigned char *>(destination);
    // A single byte has no order to reverse.
    if (Swapped && FilePixDepth > 8)
        s = SwapEndian(s, FilePixDepth / 8);
    const bool sign = Signed != 0;

    // After the swap above, every multi-byte sample is little-endian, which the loads below
    // assume.
    switch (FilePixDepth) {
    case 8: {
        const double x = Value8(s[0], sign);
        if (toDouble)
            StoreDouble(d, x);
        else
            d[0] = UseScaling ? Scale(x) : s[0];
        break;
    }
    case 16: {
        // Without scaling the high byte s[1] is shown, so 0xABCD shows as 0xAB.
        const double x = Value16(Load16(s), sign);
        if (toDouble)
            StoreDouble(d, x);
        else
            d[0] = UseScaling ? Scale(x) : s[1];
        break;
    }
    case 24:
        // Colour bytes are copied as they stand; they are already reversed when Swapped is set.
        std::memcpy(d, s, 3);
        break;
    case 32:
        // The sum picks how a 32-bit sample is read: 8 as an integer grey value, 9 as an IEEE
        // float, and 32 as four colour bytes copied.
        switch (ImgPixDepth + FromFloat) {
        case 8: {
            const double x = Value32(Load32(s), sign);
            if (toDouble)
                StoreDouble(d, x);
            else
                d[0] = UseScaling ? Scale(x) : s[3];
            break;
        }
        case 9: {
            // Float samples have no raw byte to show, so they are always scaled.
            const double x = AsFloat(Load32(s));
            if (toDouble)
                StoreDouble(d, x);
            else
                d[0] = Scale(x);
            break;
        }
        case 32:
            std::memcpy(d, s, 4);
            break;
        default:
            break;  // no pixel mode gives this combination
        }
        break;
    case 64: {
        // 64-bit samples are read as IEEE doubles and, like floats, are always scaled for display.
        const double x = AsDouble(Load64(s));
        if (toDouble)
            StoreDouble(d, x);
        else
            d[0] = Scale(x);
        break;
    }
    default:
        break;  // no pixel mode gives this depth
    }
}

// This is the batch form of FromTo for count consecutive samples. It returns the bytes each
// decoded sample takes in the destination: 8 for doubles, 1 for display grey, 3 or 4 for colour,
// or 8 for colour in double mode. It returns 0, writing nothing, for a depth it does not handle.
size_t DecodeSamples(const void *samples, size_t count, void *destination, int toDouble)
{
    const auto *s = static_cast<const unsigned char *>(samples);
    auto *d = static_cast<unsigned char *>(destination);
    // Swapped and Signed are read once and turned into template arguments, so no loop tests them
    // per sample.
    const bool sw = Swapped != 0;
    const bool sign = Signed != 0;
    const bool dbl = toDouble != 0;

    switch (FilePixDepth) {
    case 8:
        if (dbl) {
            sign ? Grey8Double<true>(s, count, d) : Grey8Double<false>(s, count, d);
            return 8;
        }
        // Scaled bytes come from the cached table, which is rebuilt on first use after a change;
        // unscaled bytes are the samples themselves.
        if (UseScaling)
            Grey8Table(s, count, d, GetTable8());
        else
            std::memcpy(d, s, count);
        return 1;
    case 16:
        if (dbl) {
            if (sw)
                sign ? Grey16Double<true, true>(s, count, d)
                     : Grey16Double<true, false>(s, count, d);
            else
                sign ? Grey16Double<false, true>(s, count, d)
                     : Grey16Double<false, false>(s, count, d);
            return 8;
        }
        // Without scaling only the high byte of each word is kept, as in FromTo.
        if (UseScaling) {
            const unsigned char *t = GetTable16();
            sw ? Grey16Table<true>(s, count, d, t) : Grey16Table<false>(s, count, d, t);
        } else {
            sw ? Grey16Top<true>(s, count, d) : Grey16Top<false>(s, count, d);
        }
        return 1;
    case 24: {
        // In double mode each colour pixel keeps an 8-byte slot, of which only the first 3 bytes
        // are written.
        const size_t stride = dbl ? 8 : 3;
        sw ? Colour<3, true>(s, count, d, stride) : Colour<3, false>(s, count, d, stride);
        return stride;
    }
    case 32:
        switch (ImgPixDepth + FromFloat) {
        case 8:
            if (dbl) {
                if (sw)
                    sign ? Grey32Double<true, true>(s, count, d)
                         : Grey32Double<true, false>(s, count, d);
                else
                    sign ? Grey32Double<false, true>(s, count, d)
                         : Grey32Double<false, false>(s, count, d);
                return 8;
            }
            // 32-bit integers have too many values for a table, so each one is scaled directly.
            if (UseScaling) {
                if (sw)
                    sign ? Grey32Scaled<true, true>(s, count, d)
                         : Grey32Scaled<true, false>(s, count, d);
                else
                    sign ? Grey32Scaled<false, true>(s, count, d)
                         : Grey32Scaled<false, false>(s, count, d);
            } else {
                sw ? Grey32Top<true>(s, count, d) : Grey32Top<false>(s, count, d);
            }
            return 1;
        case 9:
            if (dbl) {
                sw ? Float32<true, true>(s, count, d) : Float32<false, true>(s, count, d);
                return 8;
            }
            sw ? Float32<true, false>(s, count, d) : Float32<false, false>(s, count, d);
            return 1;
        case 32: {
            const size_t stride = dbl ? 8 : 4;
            sw ? Colour<4, true>(s, count, d, stride) : Colour<4, false>(s, count, d, stride);
            return stride;
        }
        default:
            // Nothing is written for this combination, and the 0 returned tells the caller so.
            return 0;
        }
    case 64:
        if (dbl) {
            sw ? Double64<true, true>(s, count, d) : Double64<false, true>(s, count, d);
            return 8;
        }
        sw ? Double64<true, false>(s, count, d) : Double64<false, false>(s, count, d);
        return 1;
    default:
        return 0;
    }
}
