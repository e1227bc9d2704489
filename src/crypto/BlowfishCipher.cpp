/*
 * Implements Blowfish over the FileCrypt interface. Initialize checks its arguments, stores the
 * chaining value and spreads the key over 56 bytes, and it reruns the key schedule only when those
 * bytes differ from the stored key. Encrypt and Decrypt require initialisation and a whole number
 * of 8-byte blocks. ECB goes through the interleaved lane routines, while CBC and CFB run block by
 * block and carry m_chain from call to call until ResetChain restores the initial value.
 * GetSignature hashes the identifier, key, mode and padding with CSHA.
 */
#include "crypto/BlowfishCipher.h"

#include "crypto/BlowfishTables.h"
#include "crypto/CSHA.h"
#include "crypto/CryptError.h"

#include <bit>
#include <cstdio>
#include <cstring>

namespace vrx::crypto {

namespace {

// memcpy avoids an unaligned access, and the byte swap applies only on little-endian hosts, so the
// word is always read big-endian.
inline std::uint32_t loadBE(const unsigned char* p) {
    std::uint32_t v;
    std::memcpy(&v, p, 4);
    if constexpr (std::endian::native == std::endian::little)
        v = __builtin_bswap32(v);
    return v;
}

inline void storeBE(unsigned char* p, std::uint32_t v) {
    if constexpr (std::endian::native == std::endian::little)
        v = __builtin_bswap32(v);
    std::memcpy(p, &v, 4);
}

// The round function on the four S-boxes laid out one after another.
inline std::uint32_t F(const std::uint32_t* S, std::uint32_t x) {
    // The four bytes of x, high first, index the four 256-entry boxes that start at offsets 0,
    // 256, 512 and 768 of S.
    return ((S[x >> 24] + S[256 + ((x >> 16) & 0xff)]) ^ S[512 + ((x >> 8) & 0xff)]) +
           S[768 + (x & 0xff)];
}

// 16 rounds, unrolled; the last swap is undone by returning (b, a).
inline void encipher(const std::uint32_t* P, const std::uint32_t* S, std::uint32_t& l,
                     std::uint32_t& r) {
    // P[0] whitens the left word, then 16 rounds alternate which half changes, using P[1] to P[16]
    // once each.
    std::uint32_t a = l ^ P[0], b = r;
    b ^= F(S, a) ^ P[1];
    a ^= F(S, b) ^ P[2];
    b ^= F(S, a) ^ P[3];
    a ^= F(S, b) ^ P[4];
    b ^= F(S, a) ^ P[5];
    a ^= F(S, b) ^ P[6];
    b ^= F(S, a) ^ P[7];
    a ^= F(S, b) ^ P[8];
    b ^= F(S, a) ^ P[9];
    a ^= F(S, b) ^ P[10];
    b ^= F(S, a) ^ P[11];
    a ^= F(S, b) ^ P[12];
    b ^= F(S, a) ^ P[13];
    a ^= F(S, b) ^ P[14];
    b ^= F(S, a) ^ P[15];
    a ^= F(S, b) ^ P[16];
    // The halves come out swapped, and P[17] whitens the left one.
    l = b ^ P[17];
    r = a;
}

inline void decipher(const std::uint32_t* P, const std::uint32_t* S, std::uint32_t& l,
                     std::uint32_t& r) {
    // The same rounds with the P entries in reverse order undo encipher.
    std::uint32_t a = l ^ P[17], b = r;
    b ^= F(S, a) ^ P[16];
    a ^= F(S, b) ^ P[15];
    b ^= F(S, a) ^ P[14];
    a ^= F(S, b) ^ P[13];
    b ^= F(S, a) ^ P[12];
    a ^= F(S, b) ^ P[11];
    b ^= F(S, a) ^ P[10];
    a ^= F(S, b) ^ P[9];
    b ^= F(S, a) ^ P[8];
    a ^= F(S, b) ^ P[7];
    b ^= F(S, a) ^ P[6];
    a ^= F(S, b) ^ P[5];
    b ^= F(S, a) ^ P[4];
    a ^= F(S, b) ^ P[3];
    b ^= F(S, a) ^ P[2];
    a ^= F(S, b) ^ P[1];
    l = b ^ P[0];
    r = a;
}

// ECB over whole buffers, N blocks side by side: each block's 16 rounds are one long chain
// of dependent table look-ups, so interleaving independent blocks keeps the pipeline busy.
template <int N, bool Encrypting>
inline void cryptLanes(const std::uint32_t* P, const std::uint32_t* S, const unsigned char* in,
                       unsigned char* out) {
    std::uint32_t a[N], b[N];
#pragma GCC unroll 8
    for (int k = 0; k < N; ++k) {
        // Decryption reads P from the other end: P[17] first, then the pairs 16,15 down to 2,1,
        // and P[0] last.
        a[k] = loadBE(in + 8 * k) ^ P[Encrypting ? 0 : 17];
        b[k] = loadBE(in + 8 * k + 4);
    }
#pragma GCC unroll 16
    // Eight passes of two half-rounds make the 16 rounds; when encrypting, i = 1 uses P[1] and
    // P[2], and i = 15 uses P[15] and P[16].
    for (int i = 1; i < 16; i += 2) {
        const std::uint32_t p1 = P[Encrypting ? i : 17 - i];
        const std::uint32_t p2 = P[Encrypting ? i + 1 : 16 - i];
#pragma GCC unroll 8
        for (int k = 0; k < N; ++k)
            b[k] ^= F(S, a[k]) ^ p1;
#pragma GCC unroll 8
        for (int k = 0; k < N; ++k)
            a[k] ^= F(S, b[k]) ^ p2;
    }
#pragma GCC unroll 8
    for (int k = 0; k < N; ++k) {
        storeBE(out + 8 * k, b[k] ^ P[Encrypting ? 17 : 0]);
        storeBE(out + 8 * k + 4, a[k]);
    }
}

template <bool Encrypting>
void cryptEcb(const std::uint32_t* P, const std::uint32_t* S, const unsigned char* in,
              unsigned char* out, std::size_t n) {
    constexpr int kLanes = 4;
    std::size_t i = 0;
    // Groups of four blocks (32 bytes) run first, then single blocks; for example, n = 72 runs two
    // groups and one single block.
    for (; i + 8 * kLanes <= n; i += 8 * kLanes)
        cryptLanes<kLanes, Encrypting>(P, S, in + i, out + i);
    for (; i < n; i += 8)
        cryptLanes<1, Encrypting>(P, S, in + i, out + i);
}

} // namespace

BlowfishCipher::BlowfishCipher() : FileCrypt(kBlockSize, kKeyLength) {
    // Fills the tables before any key is given; keySchedule loads them again itself.
    std::memcpy(m_P, kBlowfishInitP, sizeof m_P);
    std::memcpy(m_S, kBlowfishInitS, sizeof m_S);
}

BlowfishCipher::~BlowfishCipher() {
    // Wipes the stored key before its memory is freed.
    if (m_pKey)
        std::memset(m_pKey.get(), 0, kKeyLength);
}

void BlowfishCipher::Initialize(const unsigned char* key, int keySize, const unsigned char* chain,
                                int mode, int padding) {
    if (key == nullptr)
        throw CryptError("FileCrypt ERROR: No Key DataSpecified!");
    if (keySize < 1)
        throw CryptError("FileCrypt ERROR: Key Data Length should be > 0!");
    if (mode < kModeECB || mode > kModeCFB)
        throw CryptError("FileCrypt ERROR: Illegal Operation Mode!");
    if (padding < kPadZero || padding > kPadCount)
        throw CryptError("FileCrypt ERROR: Illegal Padding Mode!");

    m_iMode = mode;
    m_iPadding = padding;
    // Both m_initChain and m_chain take the chain value, so ResetChain can go back to it.
    unsigned char zeros[8] = {};
    const unsigned char* c = chain ? chain : zeros;
    m_initChain[0] = m_chain[0] = loadBE(c);
    m_initChain[1] = m_chain[1] = loadBE(c + 4);

    // The key repeats to fill 56 bytes: a 5-byte key gives key[0..4] again and again, ending with
    // key[55 % 5] = key[0]. A longer key is cut at 56 bytes.
    unsigned char internal[kKeyLength];
    for (int i = 0; i < kKeyLength; ++i)
        internal[i] = key[i % keySize];
    // Mode, padding and chain are already taken above, so an equal key on an initialised object
    // needs no new schedule.
    if (m_bInitialized && std::memcmp(internal, m_pKey.get(), kKeyLength) == 0)
        return;
    if (!m_pKey)
        m_pKey = std::make_unique<unsigned char[]>(kKeyLength);
    std::memcpy(m_pKey.get(), internal, kKeyLength);
    keySchedule();
    m_bInitialized = true;
}

void BlowfishCipher::keySchedule() {
    std::memcpy(m_P, kBlowfishInitP, sizeof m_P);
    std::memcpy(m_S, kBlowfishInitS, sizeof m_S);
    // k runs around the 56 key bytes, and each of the 18 P entries takes the next four bytes, most
    // significant first, so P[14] starts again at byte 0.
    int k = 0;
    for (auto& p : m_P) {
        std::uint32_t word = 0;
        for (int j = 0; j < 4; ++j, k = (k + 1) % kKeyLength)
            word = (word << 8) | m_pKey[k];
        p ^= word;
    }
    // Starting from a zero block, each encryption replaces the next two entries, so later entries
    // depend on earlier replaced ones: 9 encryptions fill P and 512 fill the boxes.
    std::uint32_t l = 0, r = 0;
    for (int i = 0; i < 18; i += 2) {
        encryptBlock(l, r);
        m_P[i] = l;
        m_P[i + 1] = r;
    }
    for (auto& box : m_S)
        for (int i = 0; i < 256; i += 2) {
            encryptBlock(l, r);
            box[i] = l;
            box[i + 1] = r;
        }
    ++m_iScheduleRuns;
}

void BlowfishCipher::encryptBlock(std::uint32_t& l, std::uint32_t& r) const {
    encipher(m_P, &m_S[0][0], l, r);
}

void BlowfishCipher::decryptBlock(std::uint32_t& l, std::uint32_t& r) const {
    decipher(m_P, &m_S[0][0], l, r);
}

void BlowfishCipher::Encrypt(const unsigned char* in, unsigned char* out, std::size_t n) {
    requireInitialized();
    // Both checks throw CryptError before any output is written.
    requireBlockSize(n);
    const std::uint32_t* P = m_P;
    const std::uint32_t* S = &m_S[0][0];
    if (m_iMode == kModeECB) {
        cryptEcb<true>(P, S, in, out, n);
        return;
    }
    for (std::size_t i = 0; i < n; i += kBlockSize) {
        std::uint32_t l = loadBE(in + i), r = loadBE(in + i + 4);
        // CBC: the plain block is XORed with the previous cipher block and then encrypted, and the
        // result becomes the next chain value.
        if (m_iMode == kModeCBC) {
            l ^= m_chain[0];
            r ^= m_chain[1];
            encipher(P, S, l, r);
            m_chain[0] = l;
            m_chain[1] = r;
        } else { // CFB with full-block feedback
            // CFB: the encrypted chain value is XORed in, and the cipher text becomes the chain,
            // so decryption also uses encipher.
            std::uint32_t kl = m_chain[0], kr = m_chain[1];
            encipher(P, S, kl, kr);
            l ^= kl;
            r ^= kr;
            m_chain[0] = l;
            m_chain[1] = r;
        }
        storeBE(out + i, l);
        storeBE(out + i + 4, r);
    }
}

void BlowfishCipher::Decrypt(const unsigned char* in, unsigned char* out, std::size_t n) {
    requireInitialized();
    requireBlockSize(n);
    const std::uint32_t* P = m_P;
    const std::uint32_t* S = &m_S[0][0];
    if (m_iMode == kModeECB) {
        cryptEcb<false>(P, S, in, out, n);
        return;
    }
    for (std::size_t i = 0; i < n; i += kBlockSize) {
        std::uint32_t l = loadBE(in + i), r = loadBE(in + i + 4);
        if (m_iMode == kModeCBC) {
            // The cipher text is saved before decipher overwrites l and r, because it is the next
            // chain value.
            const std::uint32_t cl = l, cr = r;
            decipher(P, S, l, r);
            l ^= m_chain[0];
            r ^= m_chain[1];
            m_chain[0] = cl;
            m_chain[1] = cr;
        } else {
            std::uint32_t kl = m_chain[0], kr = m_chain[1];
            encipher(P, S, kl, kr);
            // The chain has to take the cipher text before l and r become plain text.
            m_chain[0] = l;
            m_chain[1] = r;
            l ^= kl;
            r ^= kr;
        }
        storeBE(out + i, l);
        storeBE(out + i + 4, r);
    }
}

void BlowfishCipher::ResetChain() {
    requireInitialized();
    m_chain[0] = m_initChain[0];
    m_chain[1] = m_initChain[1];
}

void BlowfishCipher::GetSignature(unsigned char* out) {
    requireInitialized();
    // 68 bytes hold the 8 identifier bytes, the 56 key bytes, the mode and padding digits and a
    // terminating zero.
    char text[68] = {};
    std::memcpy(text, kIdentifier, 8);
    std::memcpy(text + 8, m_pKey.get(), kKeyLength);
    // Example: mode 1 with padding 0 appends "10".
    std::snprintf(text + 8 + kKeyLength, sizeof text - 8 - kKeyLength, "%d%d", m_iMode, m_iPadding);
    // The text ends at its first zero byte, so a zero in the key hides the rest from the hash.
    CSHA sha;
    sha.AddData(reinterpret_cast<const unsigned char*>(text), std::strlen(text));
    sha.FinalDigest(out);
}

} // namespace vrx::crypto
