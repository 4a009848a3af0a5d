// The processor's vector features, each counted only when the operating
// system also saves and restores the registers it needs.
#pragma once

bool has_avx2();
bool has_avx512f();
bool has_fma();
bool has_avx512_ifma();  // AVX-512F together with AVX-512 IFMA
