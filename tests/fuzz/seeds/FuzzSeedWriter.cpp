// Writes the seed corpus of every fuzz target with the game's own writers (the archive,
// animation, world, PID, image-kit, sound, saved-state, counter, cheat and water writers)
// or, where the game has no writer, with small hand-made files of the documented layout:
//   fuzz_seedwriter <corpus folder>
// Each target's folder gets its "seed-*" files replaced; other files there (reproducers of
// faults found) are left alone. The output is checked in; run it again when a writer's
// format changes. Deterministic: no clock, no random source.
#include "data/ZorEnc.h"
#include "framework/ZorWaterMgr.h"
#include "game/play/cargo/CCarGrid.h"
#include "game/play/cargo/CNextPiece.h"
#include "game/play/cargo/CPiece.h"
#include "game/play/cargo/CPieceBelt.h"
#include "game/play/screen/GameLogics.h"
#include "game/play/cargo/PieceLogic.h"
#include "game/play/rules/CPlayerProgress.h"
#include "game/puzzles/CPictureMgr.h"
#include "game/play/rules/CCityMgr.h"
#include "game/puzzles/create/CCreateCar.h"
#include "game/puzzles/create/TileFixups.h"
#include "data/CZorFixup.h"
#include "game/play/rules/CLevel.h"
#include "game/play/trains/CTrainCarGrid.h"
#include "rez/RezFormat.h"
#include "game/play/trains/CVehicle.h"
#include "game/play/cargo/PieceShapes.h"
#include "game/puzzles/CPictureDatabases.h"
#include "game/shell/widgets/CCheatCodeMgr.h"
#include "game/shell/widgets/CSpriteNumCounter.h"
#include "game/shell/player/CUserList.h"
#include "game/shell/player/SaveGameFile.h"
#include "game/shell/core/GameEngine.h"
#include "game/shell/core/ShellGlobals.h"
#include "lib/ImageKit/CKitImage.h"
#include "online/CHighScoreEntry.h"
#include "online/CZorLeaderboardPost.h"
#include "online/CZorServerPost.h"
#include "online/QueryEscape.h"
#include "orv32/CDynamicMgr.h"
#include "orv32/CImageMgr.h"
#include "orv32/CLogic.h"
#include "orv32/CMultiSprite.h"
#include "orv32/CPlane.h"
#include "orv32/CProg.h"
#include "orv32/CSprite.h"
#include "orv32/CWorldMgr.h"
#include "orv32/libs/DDrawMgr/CDirectDrawMgr.h"
#include "orv32/libs/DDrawMgr/COffscreenSurf.h"
#include "orv32/libs/DDrawMgr/PidFormat.h"
#include "tests/fuzz/seeds/Jp2SeedWriter.h"
#include "tests/fuzz/seeds/TinyFontWriter.h"
#include "tests/fuzz/support/FuzzEngine.h"
#include "tests/fuzz/support/FuzzStateHook.h"
#include "tests/fuzz/support/FuzzTempFile.h"
#include "tests/fuzz/support/FuzzTrainCars.h"
#include "tests/fuzz/support/FuzzWater.h"
#include "tests/orv32/WorldWriter.h"
#include "tools/aniwriter/CAniWriter.h"
#include "tools/content/ContentAudioFiles.h"
#include "platform/WinProfile.h"
#include "tools/rezpack/CRezWriter.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace
{
typedef std::vector<uint8_t> Bytes;
typedef std::map<std::string, Bytes> Seeds; // seed name -> bytes

Bytes FromText(const char* pszText)
{
    return Bytes(pszText, pszText + strlen(pszText));
}

Bytes FromArray(const CArray<BYTE>& a)
{
    Bytes v((size_t)a.GetSize());
    for (int n = 0; n < a.GetSize(); ++n)
        v[(size_t)n] = a.GetAt(n);
    return v;
}

Bytes ReadBack(const char* pszPath)
{
    std::ifstream in(pszPath, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

void Le(Bytes& v, uint32_t n, int nBytes)
{
    for (int k = 0; k < nBytes; ++k)
        v.push_back((uint8_t)(n >> (8 * k)));
}

// ---- Archives and data files --------------------------------------------------------------

Seeds ArchiveSeeds()
{
    Seeds seeds;
    for (bool bWhole : {false, true})
    {
        CRezWriter writer;
        writer.SetTitle("seed");
        writer.SetTime(1000);
        writer.SetLoadWholeDir(bWhole);
        writer.AddFile("INFO", "GAME.ZIF", "[font]\nname=Sans\n", 17);
        writer.AddFile("GAME/IMAGES", "DOT1.PNG", "\x89PNG", 4);
        writer.AddFile("GAME/IMAGES", "DOT2.PNG", "\x89PNG..", 6);
        writer.AddFile("GAME/SOUNDS", "TICK.WAV", "RIFF", 4);
        writer.AddFile("", "README", "top", 3);
        Bytes out;
        std::string strError;
        if (writer.Write(out, strError))
            seeds[bWhole ? "whole-directories.rez" : "tree.rez"] = out;
    }
    return seeds;
}

Seeds InfoSeeds()
{
    return {{"fonts.zif", FromText("; fonts of the game\n"
                                   "[font]\nname=Sans\nfile=DejaVuSans.ttf\nsystem=true\ngamma=2200\n"
                                   "[font]\nname = \"Sans Bold\" \nfile=DejaVuSans-Bold.ttf\nalt=Sans\n")},
            {"build.zif", FromText("[BUILD]\nVERSION=1.0.3\nWORLD_RECORDS=1\nMAX=2147483647\n"
                                   "RATE=0.75\nBIG=-99999999999\nFLAG=yes\nEMPTY=\n"
                                   "LONG=a\\\ncontinued line\n[text]\nid=HELLO\ntext=Hello, \"%s\"!\n")}};
}

Seeds ControlSeeds()
{
    return {{"sections.txt", FromText("; control file\nTOP=1\n[FIRST]\nA=1,2,3\nB = \"quoted, text\" 4.5\n"
                                      "#ifdef QUORVEL\nC=defined\n#else\nC=not\n#endif\n"
                                      "#ifndef OTHER\nD=-2147483648 99999999999\n#endif\n[SECOND]\nA\nA=again\n")}};
}

// Tile edges as the editor's rules draw them: frame 1 + one bit per empty side.
const char kTileEdgeRules[] = "[FIXUP]\nPASS=FIXUP1,Edges\n[Edges]\nSETOUTSIDE=true\n"
                              "CHECK=1,~0,*,~0,*,~0,*,~0,*,~0\nCHECK=2,~0,*,0,*,~0,*,~0,*,~0\n"
                              "CHECK=3,~0,*,~0,*,0,*,~0,*,~0\nCHECK=5,~0,*,~0,*,~0,*,0,*,~0\n"
                              "CHECK=9,~0,*,~0,*,~0,*,~0,*,0\nCHECK=16,~0,*,0,*,0,*,0,*,0\n";

Seeds FixupSeeds()
{
    return {{"tile-edges.fix", FromText(kTileEdgeRules)},
            {"rules.fix", FromText("[FIXUP]\nGROUP=Water,1,2\nGROUP=Land,3,4\nPASS=P1,Edges,Fill\nPASS=P2,Random\n"
                                   "[Edges]\nCHECK=9,Land,Water,*,*,*,*,*,*,*\nCHECK=8,1,*,3\nSETOUTSIDE=4\n"
                                   "[Fill]\nCHECK=7,3\nRAND=*,50,1,50,2\n"
                                   "[Random]\nRAND=0,100,5\nCHECK=6,5,Land\n")}};
}

// ---- Images -------------------------------------------------------------------------------

// A 24-bit kit picture of a gradient, with an alpha plane when asked.
void Gradient(CKitImage& kit, DWORD w, DWORD h, DWORD dwBpp, bool bAlpha)
{
    kit.Create(w, h, dwBpp);
    for (DWORD y = 0; y < h; ++y)
    {
        BYTE* pRow = kit.GetBits(y);
        for (DWORD x = 0; x < w; ++x)
        {
            if (dwBpp == 8)
                pRow[x] = (BYTE)(x + y * w);
            else
            {
                pRow[x * 3] = (BYTE)(x * 30);
                pRow[x * 3 + 1] = (BYTE)(y * 40);
                pRow[x * 3 + 2] = (BYTE)(255 - x * 20);
            }
        }
    }
    if (dwBpp == 8)
        for (int n = 0; n < 256; ++n)
        {
            kit.GetPalette()[n * 4] = (BYTE)(n * 3);
            kit.GetPalette()[n * 4 + 1] = (BYTE)(n * 5);
            kit.GetPalette()[n * 4 + 2] = (BYTE)(n * 7);
        }
    if (bAlpha && kit.AlphaCreate())
        for (DWORD y = 0; y < h; ++y)
            for (DWORD x = 0; x < w; ++x)
                kit.AlphaSet(x, y, (BYTE)((x + y) * 25));
}

Seeds PngSeeds()
{
    Seeds seeds;
    struct Kind
    {
        const char* pszName;
        DWORD dwBpp;
        bool bAlpha;
    } kinds[] = {{"rgb.png", 24, false}, {"alpha.png", 24, true}, {"palette.png", 8, false}};
    for (const Kind& k : kinds)
    {
        CKitImage kit;
        Gradient(kit, 7, 5, k.dwBpp, k.bAlpha);
        CArray<BYTE> out;
        if (kit.EncodePng(out))
            seeds[k.pszName] = FromArray(out);
    }
    return seeds;
}

Seeds JpegSeeds()
{
    Seeds seeds;
    CKitImage kit;
    Gradient(kit, 9, 6, 24, false);
    CArray<BYTE> out;
    if (kit.EncodeJpeg(out, 80))
        seeds["rgb.jpg"] = FromArray(out);
    Gradient(kit, 17, 3, 24, false);
    if (kit.EncodeJpeg(out, 20))
        seeds["wide.jpg"] = FromArray(out);
    return seeds;
}

Seeds Jp2Seeds()
{
    Seeds seeds;
    Bytes jp2 = WriteJpeg2000(8, 6, 3, true, 2);
    Bytes j2k = WriteJpeg2000(5, 7, 3, false, 1);
    Bytes rgba = WriteJpeg2000(4, 4, 4, true, 1);
    if (!jp2.empty())
        seeds["rgb.jp2"] = jp2;
    if (!j2k.empty())
        seeds["rgb.j2k"] = j2k;
    if (!rgba.empty())
        seeds["rgba.jp2"] = rgba;
    return seeds;
}

// An 8-bit BMP with a 40-byte header and a palette of nColours, 5 pixels wide (rows padded).
Bytes Bmp8(int nColours)
{
    const int w = 5, h = 3, nRow = 8;
    const uint32_t nPixels = 14 + 40 + 4 * (uint32_t)nColours;
    Bytes v = {'B', 'M'};
    Le(v, nPixels + nRow * h, 4);
    Le(v, 0, 4);
    Le(v, nPixels, 4);
    Le(v, 40, 4);
    Le(v, w, 4);
    Le(v, h, 4);
    Le(v, 1, 2);
    Le(v, 8, 2);
    Le(v, 0, 4);
    Le(v, nRow * h, 4);
    Le(v, 2835, 4);
    Le(v, 2835, 4);
    Le(v, (uint32_t)nColours, 4);
    Le(v, 0, 4);
    for (int n = 0; n < nColours; ++n)
        Le(v, 0x00102030u * (uint32_t)n, 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < nRow; ++x)
            v.push_back((uint8_t)((x + y) % nColours));
    return v;
}

// The engine's own BMP writers, from a 24-bit and a 16-bit surface.
Seeds BmpSeeds()
{
    Seeds seeds = {{"palette8.bmp", Bmp8(16)}};
    for (int nDepth : {24, 16})
    {
        CFuzzEngine engine(ORVF_NOSOUND, nDepth == 24 ? 32 : 16);
        CDirectSurf* pSurf = engine.AddSurface(6, 4, nDepth);
        const char* pszPath = WriteFuzzTempFile(nullptr, 0, "bmp");
        std::string strName = "rgb" + std::to_string(nDepth) + ".bmp";
        // Every byte of the rows written by hand, so that the file comes out the same.
        BYTE* pBits = pSurf ? (BYTE*)pSurf->Lock(nullptr) : nullptr;
        if (pBits)
        {
            for (int y = 0; y < pSurf->GetHeight(); ++y)
                for (int x = 0; x < pSurf->GetPitch(); ++x)
                    pBits[(size_t)y * pSurf->GetPitch() + x] = (BYTE)(x * 29 + y * 71);
            pSurf->Unlock();
        }
        if (pBits && pszPath && pSurf->SaveBmp(pszPath, nullptr, 0))
            seeds[strName] = ReadBack(pszPath);
        else
            seeds[strName] = {}; // reported as not made
    }
    return seeds;
}

// PCX by hand: version 5, 8 bits, one plane with the 256-colour palette, or three planes.
Bytes Pcx(int nPlanes)
{
    const int w = 6, h = 4;
    Bytes v(128, 0);
    v[0] = 10;
    v[1] = 5;
    v[2] = 1;
    v[3] = 8;
    v[8] = w - 1;
    v[10] = h - 1;
    v[65] = (uint8_t)nPlanes;
    v[66] = w; // bytes per line (even)
    v[68] = 1;
    for (int y = 0; y < h; ++y)
        for (int p = 0; p < nPlanes; ++p)
        {
            v.push_back(0xC0 | 3); // a run of three
            v.push_back((uint8_t)(y * 40 + p));
            v.push_back((uint8_t)(p * 70));
            v.push_back(0xC1); // an escaped literal
            v.push_back(0xC5);
            v.push_back((uint8_t)y);
        }
    if (nPlanes == 1)
    {
        v.push_back(12);
        for (int n = 0; n < 256; ++n)
        {
            v.push_back((uint8_t)n);
            v.push_back((uint8_t)(255 - n));
            v.push_back((uint8_t)(n * 3));
        }
    }
    return v;
}

// TGA by hand: uncompressed 24-bit bottom-up, run-length 32-bit top-down with an id field.
Bytes Tga(bool bRle)
{
    const int w = 4, h = 3;
    Bytes v = {(uint8_t)(bRle ? 3 : 0), 0, (uint8_t)(bRle ? 10 : 2), 0, 0, 0, 0, 0, 0, 0, 0, 0};
    Le(v, w, 2);
    Le(v, h, 2);
    v.push_back(bRle ? 32 : 24);
    v.push_back(bRle ? 0x28 : 0x00);
    if (bRle)
        v.insert(v.end(), {'i', 'd', '!'});
    const int nBytes = bRle ? 4 : 3;
    if (!bRle)
        for (int n = 0; n < w * h * nBytes; ++n)
            v.push_back((uint8_t)(n * 11));
    else
        for (int y = 0; y < h; ++y)
        {
            v.push_back(0x80 | 1); // two of one pixel
            v.insert(v.end(), {10, 20, 30, 255});
            v.push_back(1); // two literal pixels
            v.insert(v.end(), {40, 50, 60, 128, 70, 80, 90, 0});
        }
    return v;
}

// PID files through the PID writer: transparent runs with a palette and transparent index,
// and the byte run-length coding (surface PIDs are a multiple of 4 pixels wide).
Bytes Pid(bool bRuns, int nTransparent)
{
    const DWORD w = bRuns ? 9 : 12, h = 5;
    BYTE abPixels[12 * 5];
    for (DWORD n = 0; n < w * h; ++n)
        abPixels[n] = (BYTE)(n % 7 == 0 ? 0 : n % 13 + 1);
    CArray<BYTE> coded, file;
    bool bCoded = bRuns ? PidEncodeRuns(abPixels, w, h, nTransparent, coded) : RleEncodeRows(abPixels, w, h, coded);
    BYTE abPalette[kPidPaletteSize];
    for (DWORD n = 0; n < kPidPaletteSize; ++n)
        abPalette[n] = (BYTE)(n * 5);
    if (!bCoded || coded.GetSize() == 0 ||
        !PidBuildFile(bRuns, w, h, -2, 3, nTransparent, &coded.ElementAt(0), (DWORD)coded.GetSize(), abPalette, file))
        return {};
    return FromArray(file);
}

Seeds PidSeeds()
{
    return {{"runs-palette.pid", Pid(true, 0)}, {"runs-opaque.pid", Pid(true, -1)}, {"rle.pid", Pid(false, -1)}};
}

// ---- Sounds -------------------------------------------------------------------------------

std::vector<int16_t> Tone(int nSamples)
{
    std::vector<int16_t> samples((size_t)nSamples);
    for (int n = 0; n < nSamples; ++n)
        samples[(size_t)n] = (int16_t)((n % 40 - 20) * 1200);
    return samples;
}

Seeds WavSeeds()
{
    Seeds seeds = {{"mono16.wav", content::MakeWav16(Tone(300), 22050)}};
    // 8-bit stereo with a list chunk before the data, by hand.
    Bytes v = {'R', 'I', 'F', 'F'};
    Bytes body = {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '};
    Le(body, 16, 4);
    Le(body, 1, 2);
    Le(body, 2, 2);
    Le(body, 11025, 4);
    Le(body, 22050, 4);
    Le(body, 2, 2);
    Le(body, 8, 2);
    body.insert(body.end(), {'L', 'I', 'S', 'T'});
    Le(body, 3, 4);
    body.insert(body.end(), {'a', 'b', 'c', 0});
    body.insert(body.end(), {'d', 'a', 't', 'a'});
    Le(body, 200, 4);
    for (int n = 0; n < 200; ++n)
        body.push_back((uint8_t)(128 + (n % 20) * 5));
    Le(v, (uint32_t)body.size(), 4);
    v.insert(v.end(), body.begin(), body.end());
    seeds["stereo8.wav"] = v;
    return seeds;
}

Seeds OggSeeds()
{
    Seeds seeds;
    Bytes out;
    std::string strError;
    if (content::MakeOggVorbis(Tone(2000), 22050, out, strError))
        seeds["mono.ogg"] = out;
    if (content::MakeOggVorbis(Tone(500), 44100, out, strError))
        seeds["short-44k.ogg"] = out;
    return seeds;
}

// ---- Engine files -------------------------------------------------------------------------

Bytes Animation(const char* pszDescription)
{
    CAniWriter::Program program;
    std::string strError;
    Bytes out;
    if (!CAniWriter::ParseDescription(pszDescription, program, strError) || !CAniWriter::Write(program, out, strError))
    {
        fprintf(stderr, "fuzz_seedwriter: animation: %s\n", strError.c_str());
        return {};
    }
    return out;
}

Seeds AniSeeds()
{
    return {{"cycle.ani", Animation("name CYCLE\nframe image=next ms=40 flow=repeat\n")},
            {"forward.ani", Animation("name FORWARD\nflags 0x40\nframe image=first ms=50 sound=FUZZ_A\n"
                                      "frame image=next ms=50 flow=if-last code=7\n"
                                      "frame pos=move x=3 y=-2 updates=2 sound=FUZZ_B at-x if-drawn\n"
                                      "frame image=3 pos=place x=100 y=50 ms=10 flow=goto1\nframe flow=stop\n")},
            {"flow.ani", Animation("frame image=set arg=2 ms=30 flow=if-frame\nframe image=prev flow=if-first arg=1\n"
                                   "frame image=advance pos=offset x=-4 y=4 flow=if-second ms=20\n"
                                   "frame image=rewind flow=if-before-last\nframe image=last flow=restart ms=5\n")}};
}

Seeds WorldSeeds()
{
    Seeds seeds;
    for (bool bCompressed : {false, true})
    {
        WorldSpec spec;
        spec.dwFlags = bCompressed ? WORLDF_COMPRESSED : WORLDF_INTERLEAVE;
        spec.nStartX = 10;
        WorldPlaneSpec back;
        back.strName = "back";
        back.dwFlags = bCompressed ? PLANEF_WRAPX | PLANEF_WRAPY : PLANEF_WRAPX;
        back.dwTileWidth = back.dwTileHeight = 16;
        back.dwWidth = 6;
        back.dwHeight = 4;
        back.nMoveX = back.nMoveY = 50;
        back.strSets = "TILES";
        back.map = {0x00000001, 0x00000002, TILE_EMPTY, 0x00000003, TILE_FILL};
        WorldPlaneSpec main;
        main.strName = "main";
        main.dwFlags = bCompressed ? PLANEF_MAIN | PLANEF_TILESFROMIMAGES : PLANEF_MAIN;
        main.dwTileWidth = main.dwTileHeight = 16;
        main.dwWidth = 12;
        main.dwHeight = 8;
        main.strSets = "TILES";
        main.map.assign(96, TILE_EMPTY);
        for (int x = 0; x < 12; ++x)
            main.map[(size_t)(7 * 12 + x)] = 0x00000001; // ground
        main.map[5 * 12 + 4] = 0x00000002;
        WorldObjectSpec object;
        object.strName = "crate";
        object.strSet = "FUZZ";
        object.strAni = "";
        object.nX = 40;
        object.nY = 100;
        object.nFrame = 1;
        object.rcWorldBox = {-6, -20, 5, 0};
        main.objects.push_back(object);
        main.nZ = 1;
        spec.planes = {back, main};
        WorldTropSpec solid;
        spec.trops = {solid, WorldTropSpec{TROP_KIND_DOUBLE, 16, 16, 0, 2, 0, 8, 15, 15}};
        seeds[bCompressed ? "compressed.wld" : "plain.wld"] = BuildWorld(spec);
    }
    return seeds;
}

Seeds SavedStateSeeds()
{
    Seeds seeds;
    for (int nKind = 0; nKind < 2; ++nKind)
    {
        CFuzzEngine engine(ORVF_NOSOUND, 32);
        if (!FuzzPrepareStateEngine(engine))
            continue;
        COrv* pOrv = engine.Orv();
        CDynamicMgr* pObjects = pOrv->GetDynamicMgr();
        CSprite* pA = pObjects->CreateByLogicName(1, 20, 30, 2, "test", 0);
        CSprite* pB = pObjects->CreateByLogicName(2, 90, 40, 5, "test", 0);
        if (!pA || !pB)
            continue;
        pA->SetImageSet("FUZZ", 2);
        pA->SetAni("FUZZ", TRUE);
        pA->SetLink(pB);
        pA->GetLogic()->SetTarget(pB);
        pA->GetLogic()->SetWord(3, 77);
        pB->SetName("bee");
        if (nKind == 1)
        {
            BYTE* pBlock = new BYTE[5]{1, 2, 3, 4, 5};
            pB->GetLogic()->SetDataBlock(pBlock, 5);
            CFuzzLogicData* pData = new CFuzzLogicData;
            pData->m_nWord = 1234;
            pA->GetLogic()->SetDataObject(pData);
            CDynamic* pProg = new CProg(pOrv, 3, 0);
            if (!pObjects->InitAndAdd(pProg, 5, 5, 1, "test", 0))
                delete pProg;
            CDynamic* pMulti = new CMultiSprite(pOrv, 4, 0);
            if (!pObjects->InitAndAdd(pMulti, 60, 60, 3, "test", 0))
                delete pMulti;
            CDynamic* pHook = new CFuzzHookObject(pOrv, 5, 0);
            if (!pObjects->InitAndAdd(pHook, 70, 10, 4, "test", 0))
                delete pHook;
            pOrv->GetWorldMgr()->GetMainPlane()->SetTile(2, 3, 0x00000001);
        }
        engine.Frame();
        const char* pszPath = WriteFuzzTempFile(nullptr, 0, "sav");
        if (pszPath && pOrv->SaveState(FuzzStateHook, pszPath, nKind ? "objects" : "sprites", 0) == 1)
            seeds[nKind ? "objects.sav" : "sprites.sav"] = ReadBack(pszPath);
    }
    return seeds;
}

// ---- Framework and shell ------------------------------------------------------------------

Seeds FontSeeds()
{
    return {{"tiny.ttf", WriteTinyTrueTypeFont(1000, false)}, {"tiny-kern-2048.ttf", WriteTinyTrueTypeFont(2048, true)}};
}

Seeds DialogSeeds()
{
    return {{"dialogs.txt", FromText("# two dialogs\n"
                                     "dialog GET_NUMBER 300 140 \"Number\"\n"
                                     "  label 1001 10 10 290 30 \"How many?\"\n"
                                     "  text 1011 10 40 290 62 \"\"\n"
                                     "  button 1 60 100 140 126 \"OK\"\n"
                                     "  button 2 160 100 240 126 \"Cancel\"\n"
                                     "end\n"
                                     "dialog OPTIONS 320 200 \"Options\"\n"
                                     "  checkbox 1031 10 10 200 30 \"Full screen\" sig=1111\n"
                                     "  radio 1041 10 40 200 60 \"Small\" group=1\n"
                                     "  radio 1042 10 70 200 90 \"Large\" group=1\n"
                                     "  text 1021 10 100 300 122 \"name\" sig=2222\n"
                                     "  button 1 120 160 200 186 \"OK\"\n"
                                     "end\n")}};
}

Seeds WaterSeeds()
{
    ZorWaterMgr water;
    if (!water.Init(kFuzzWaterWidth, kFuzzWaterHeight, kFuzzWaterDamping, 0x204080))
        return {};
    water.AddDrop(10, 8, 300.0, 4.0);
    water.AddEllipseDrop(30, 15, -200.0, 6.0, 2.0);
    for (int n = 0; n < 3; ++n)
        water.Update(0, 0, kFuzzWaterWidth - 1, kFuzzWaterHeight - 1, true);
    Bytes state((size_t)water.GetStateSize());
    if (!water.SaveState(state.data(), (int)state.size()))
        return {};
    return {{"ripples.state", state}};
}

// The counter record through the counter's own writer, in the engine with "DIGITS".
Bytes CounterRecord(int nValue, DWORD dwFlags, const char* pszSet)
{
    CFuzzEngine engine(ORVF_NOSOUND, 32);
    if (!engine.IsStarted() || !engine.AddImageSet("DIGITS", 13, 9, 12, 0) ||
        !engine.AddImageSet("DIGITS_WIDE", 13, 21, 12, 0))
        return {};
    g_pOrv = engine.Orv();
    CSpriteNumCounter counter;
    Bytes record(kCounterRecordSize);
    bool bMade = counter.Init(pszSet, 30, 40, 6, dwFlags);
    if (bMade)
    {
        counter.SetValue(nValue, true);
        bMade = counter.Save(record.data(), record.size()) == record.data() + record.size();
    }
    g_pOrv = nullptr;
    return bMade ? record : Bytes();
}

Seeds CounterSeeds()
{
    return {{"plain.rec", CounterRecord(1234, SNCF_RIGHT, "DIGITS")},
            {"fixed.rec", CounterRecord(-56789, SNCF_FIXEDWIDTH | SNCF_THOUSANDS | SNCF_PREFIX, "DIGITS_WIDE")}};
}

// The sprite number's saved form by its documented layout (the shell has no writer for it):
// flags, value, field width, spacing, then the set's name in 128 bytes.
Seeds SpriteNumberSeeds()
{
    Seeds seeds;
    struct Form
    {
        const char* pszName;
        DWORD dwFlags;
        int nValue, nWidth, nSpacing;
    } forms[] = {{"centred.rec", SNCF_CENTRED | SNCF_SUFFIX, 4321, 6, 2},
                 {"zeros.rec", SNCF_ZEROPAD | SNCF_THOUSANDS | SNCF_RIGHT, -99, 16, -1}};
    for (const Form& f : forms)
    {
        Bytes v;
        Le(v, f.dwFlags, 4);
        Le(v, (uint32_t)f.nValue, 4);
        Le(v, (uint32_t)f.nWidth, 4);
        Le(v, (uint32_t)f.nSpacing, 4);
        v.resize(v.size() + kCounterNameSize, 0);
        memcpy(&v[16], "DIGITS", 6);
        seeds[f.pszName] = v;
    }
    return seeds;
}

Seeds CheatSeeds()
{
    Seeds seeds;
    for (int nCheated : {0, 1})
    {
        CCheatCodeMgr cheats;
        BYTE abWord[kCheatRecordSize] = {(BYTE)nCheated, 0, 0, 0};
        Bytes record(kCheatRecordSize);
        if (cheats.Load(abWord, sizeof(abWord)) && cheats.Save(record.data(), record.size()))
            seeds[nCheated ? "cheated.rec" : "clean.rec"] = record;
    }
    return seeds;
}

// The play screen's level block as CLevel writes it: a table level and one beyond the table.
Seeds LevelSeeds()
{
    Seeds seeds;
    struct
    {
        const char* pszName;
        int nLevel, nMode;
    } forms[] = {{"casual30.blk", 30, kModeCasual}, {"expert999.blk", 999, kModeExpert}};
    for (const auto& f : forms)
    {
        CLevel level;
        level.Set(f.nLevel, f.nMode);
        Bytes v(kLevelBlockSize);
        if (level.Save(v.data(), v.data() + v.size()))
            seeds[f.pszName] = v;
    }
    return seeds;
}

// The belt's block as CPieceBelt writes it: an empty belt, and the first level's full belt
// made in an engine with the game's logics (its pieces' images missing).
Seeds BeltSeeds()
{
    Seeds seeds;
    CPieceBelt empty;
    Bytes v((size_t)empty.GetSaveSize());
    if (empty.Save(v.data(), v.data() + v.size()))
        seeds["empty.blk"] = v;
    CFuzzEngine engine(ORVF_NOSOUND, 32);
    if (!engine.IsStarted())
        return seeds;
    g_pOrv = engine.Orv();
    RegisterGameLogics(g_pOrv);
    ZorRandSeed(7);
    g_NextPiece.Init();
    CPieceBelt& belt = g_PieceBelts[kMainBelt];
    belt.Init(false);
    belt.Fill();
    Bytes full((size_t)belt.GetSaveSize());
    if (belt.GetCount() > 0 && belt.Save(full.data(), full.data() + full.size()))
        seeds["filled.blk"] = full;
    belt.Init(false);
    g_pOrv = nullptr;
    return seeds;
}

// The next-piece record as CNextPiece writes it: a new game's, and one with every type.
Seeds NextPieceSeeds()
{
    Seeds seeds;
    CNextPiece next;
    ZorRandSeed(3);
    next.Init();
    Bytes v(kNextPieceBlockSize);
    if (next.Save(v.data(), v.data() + v.size()))
        seeds["new-game.blk"] = v;
    for (int nType = PIECE_BLOCKER; nType <= PIECE_ROCKET; ++nType)
        next.EnableType(nType);
    next.ChooseNext();
    if (next.Save(v.data(), v.data() + v.size()))
        seeds["all-types.blk"] = v;
    return seeds;
}

// The held piece's three words: none held, and a CROSS turned once with a time power-up.
Seeds HeldPieceSeeds()
{
    Seeds seeds;
    Bytes v(12);
    seeds["none.blk"] = v;
    Bytes held;
    Le(held, (uint32_t)PIECE_CROSS, 4);
    Le(held, 1u, 4);
    Le(held, 1u, 4);
    seeds["cross.blk"] = held;
    return seeds;
}

// The token block as CTokens writes it: the counts, then the counter's record (bound to the
// digit set "DIGITS" the target's engine has).
Seeds TokenSeeds()
{
    Seeds seeds;
    Bytes counter = CounterRecord(42, SNCF_CENTRED, "DIGITS");
    for (int nCount : {0, 9999})
    {
        Bytes v;
        Le(v, (uint32_t)nCount, 4);
        Le(v, (uint32_t)(nCount / 2), 4);
        v.insert(v.end(), counter.begin(), counter.end());
        seeds[nCount ? "full.blk" : "empty.blk"] = v;
    }
    return seeds;
}

// The city block: a new game's table, and one later in the game with more cities owned,
// signs shown and city 7 current.
Seeds CitySeeds()
{
    Seeds seeds;
    for (int nForm = 0; nForm < 2; ++nForm)
    {
        CCityMgr cities;
        cities.InitTable();
        if (nForm == 1)
        {
            cities.GetCity(7)->SetUnlocked(true);
            cities.GetCity(1)->SetSignShown(true);
            cities.SetCurrent(7);
        }
        Bytes v(kCityBlockSize);
        if (cities.Save(v.data(), v.data() + v.size()))
            seeds[nForm ? "later.blk" : "new.blk"] = v;
    }
    return seeds;
}

// The station's block: the station's words, then per vehicle its words, its motion's 19
// doubles (arriving from -800 towards 1252) and its cars (type word, then index, image
// variant, direction, axis): an engine and a box car, so that no picture is needed.
Seeds StationSeeds()
{
    Seeds seeds;
    for (int nVehicles : {1, 2})
    {
        Bytes v;
        for (uint32_t dw : {(uint32_t)nVehicles, 3u, 2u, 2u})
            Le(v, dw, 4);
        for (int i = 0; i < nVehicles; ++i)
        {
            const uint32_t nState = i == 0 ? 1 : 0;
            for (uint32_t dw : {4u + i, 1u, 2u, 2u, (uint32_t)-800, 220u, 2u, 0u, nState, 1252u, 0u, 0u, 0u, 0u, 0u,
                                0u, 0u, nState})
                Le(v, dw, 4);
            const double ad[19] = {0, -800, 0, 0.01, 0.25, 1252, 0, -0.0001, 25, 25, -796.875, 2500,
                                   312.5, 3.125, 1735.375, 6941.5, 6966.5, 939.5, 9466.5};
            for (double d : ad)
            {
                uint64_t u;
                memcpy(&u, &d, 8);
                Le(v, (uint32_t)u, 4);
                Le(v, (uint32_t)(u >> 32), 4);
            }
            for (uint32_t nType : {1u, 4u})
            {
                Le(v, nType, 4);
                for (uint32_t dw : {nType == 1 ? 0u : 1u, 1u, 2u, 2u})
                    Le(v, dw, 4);
            }
        }
        seeds[nVehicles == 1 ? "one.blk" : "two.blk"] = v;
    }
    return seeds;
}

// The power-ups' block: the countdown, then kind, amount, vehicle, column and row of each of
// the eight slots; an empty one, and one with a cash bag and a token pending a check.
Seeds PowerupSeeds()
{
    Seeds seeds;
    for (bool bFull : {false, true})
    {
        Bytes v;
        Le(v, bFull ? 600u : 0u, 4);
        for (int i = 0; i < 8; ++i)
        {
            const uint32_t nKind = bFull && i < 2 ? 2u + (uint32_t)i : 0u;
            for (uint32_t dw : {nKind, nKind == 2 ? 250u : nKind ? 1u : 0u, nKind ? (uint32_t)i % 2 : 0u,
                                nKind ? 3u : 0u, nKind ? 4u + (uint32_t)i : 0u})
                Le(v, dw, 4);
        }
        seeds[bFull ? "two.blk" : "empty.blk"] = v;
    }
    return seeds;
}

// The save game target's input: version, mode and filler bytes, then the scrambled text the
// game manager writes for a body (here a counter record and the cheat record).
Seeds SaveGameSeeds()
{
    Seeds seeds;
    Bytes body = CounterRecord(250, 0, "DIGITS");
    body.insert(body.end(), {1, 0, 0, 0});
    std::vector<char> text(body.size() * 2 + 8);
    if (!body.empty() && ZorEncEncode(body.data(), (int)body.size(), text.data(), (int)text.size(), 0))
        for (int nMode : {0, 1})
        {
            Bytes v = {(uint8_t)kSaveVersion, (uint8_t)nMode, 0};
            v.insert(v.end(), text.begin(), text.begin() + (std::ptrdiff_t)strlen(text.data()));
            seeds[nMode ? "expert.sav" : "casual.sav"] = v;
        }
    return seeds;
}

// ---- Further readers ----------------------------------------------------------------------

Seeds PaletteSeeds()
{
    Bytes pal(768);
    for (size_t n = 0; n < pal.size(); ++n)
        pal[n] = (uint8_t)(n * 7);
    Bytes bmp = Bmp8(256);
    return {{"colours.pal", pal}, {"image.pcx", Pcx(1)}, {"table.bmp", bmp}};
}

Seeds StringTableSeeds()
{
    return {{"strings.txt", FromText("# string resources\n1=OK\n2=Cancel\n100=Tab\\there\\nand a line\n"
                                     "-32768=lowest\n32767=highest\n7=bytes \\x41\\x7e\\\\\n\n")}};
}

// The user list through its own writer into a preference file of a temporary folder.
Seeds PreferencesSeeds()
{
    const char* pszTmp = getenv("TMPDIR");
    std::string strFolder = std::string(pszTmp && *pszTmp ? pszTmp : "/tmp") + "/quorvel-seed-prefs-XXXXXX";
    if (!mkdtemp(&strFolder[0]))
        return {};
    setenv("XDG_CONFIG_HOME", strFolder.c_str(), 1);
    CUserList users;
    bool bMade = users.AddUser("Ann", true) && users.AddUser("Bo \"Quoted\" = Name", false);
    // Fixed GUIDs in place of the random ones, so that the seed comes out the same each time.
    for (int n = 0; bMade && n < 2; ++n)
        snprintf(users.GetUser(n)->Guid, sizeof(users.GetUser(n)->Guid), "0123ABCD-0000-1111-2222-00000000000%d", n);
    bMade = bMade && users.Save("Quorvel.ini", users.GetUser(0)->Guid) == 2 &&
                 WritePrivateProfileString("Display", "FullScreen", "0", "Quorvel.ini");
    Bytes file = bMade ? ReadBack((strFolder + "/Quorvel/preferences").c_str()) : Bytes();
    std::error_code ec;
    std::filesystem::remove_all(strFolder, ec);
    return {{"users", file}};
}

// A mask with a few pre-filled cells (tile frame 1).
std::vector<BYTE> LayoutMask()
{
    std::vector<BYTE> mask(kPictureMaskSize, 0);
    for (int nCell : {0, 17, 34, 100, 191})
        mask[(size_t)nCell] = 1;
    return mask;
}

// Database files as the database writes them, cut after their last used record (the reader
// takes the whole records a short file holds): three slots with an empty one between, and
// one with a full and an empty layout beside a playable one.
Seeds PictureDbSeeds()
{
    Seeds seeds;
    const std::vector<BYTE> mask = LayoutMask();
    const std::vector<BYTE> full(kPictureMaskSize, 1);
    const std::vector<BYTE> empty(kPictureMaskSize, 0);
    // A player's own database: layouts the editor stored, their cells tile frames.
    CZorFixup rules;
    rules.LoadFromBuffer(kTileEdgeRules, sizeof(kTileEdgeRules) - 1);
    CCreateCar car;
    car.Init(400, 310, true);
    car.Invert();
    car.SetCell(5, 5, kCreateCarFilled);
    car.SetCell(6, 5, kCreateCarFilled);
    ApplyTileFixups(rules, car.GetCells());
    const std::vector<BYTE> edited(car.GetCells(), car.GetCells() + kPictureMaskSize);
    const struct
    {
        const char* pszName;
        const std::vector<BYTE>* apMasks[3];
    } files[] = {{"three-slots.dat", {&mask, nullptr, &mask}},
                 {"invalid-layouts.dat", {&full, &mask, &empty}},
                 {"user-layouts.dat", {&edited, &edited, nullptr}}};
    for (const auto& file : files)
    {
        Bytes v(kPictureDbHeaderSize + 3 * (size_t)kPictureRecordSize, 0);
        PutPictureDbHeader(v.data(), 2);
        for (int i = 0; i < 3; ++i)
        {
            CPicture picture;
            if (file.apMasks[i])
            {
                picture.Set(7 + i, "Quorvel", file.apMasks[i]->data(), 0);
                picture.SetUseCount(i);
            }
            PutPictureRecord(v.data() + kPictureDbHeaderSize + (size_t)i * kPictureRecordSize, picture);
        }
        seeds[file.pszName] = v;
    }
    return seeds;
}

// The cargo model's save blocks, written by their own Save.
Seeds PieceBlockSeeds()
{
    Seeds seeds;
    for (auto piece : {std::make_pair(PIECE_CROSS, 3), std::make_pair(PIECE_SINGLE, 0), std::make_pair(PIECE_BIGZIG, 1)})
    {
        CPiece* pPiece = CreatePieceRotated(piece.first, piece.second);
        Bytes v(kPieceBlockSize);
        if (!pPiece)
            continue;
        pPiece->SetGridCell(3, 4);
        pPiece->SetPlacedPixel(100, 120);
        pPiece->Save(v.data());
        seeds[std::string(GetPieceName(piece.first)) + ".blk"] = v;
        DestroyPiece(pPiece);
    }
    return seeds;
}

Seeds GridBlockSeeds()
{
    Seeds seeds;
    Bytes v(kGridBlockSize);
    CCarGridDesc upright = {26, 26, 16, 12, 0, 0, 0, 0, 26 * 12, 26 * 16};
    CCarGrid grid;
    CPiece piece;
    if (grid.Init(&upright, kCellEmpty) && piece.InitOfType(PIECE_LSHAPE, false))
    {
        grid.PlacePiece(&piece, 39, 39, -1);
        grid.SetCell(5, 5, PIECE_BLOCKER);
        grid.Save(v.data());
        seeds["upright.blk"] = v;
    }
    // Cells of 20 x 18 pixels with gaps of 3 and 4, the rectangle off the origin.
    CCarGridDesc gaps = {20, 18, 4, 5, 3, 4, 10, 7, 10 + 5 * 23, 7 + 4 * 22};
    if (grid.Init(&gaps, kCellEmpty))
    {
        grid.SetCell(2, 3, PIECE_ROCKET);
        grid.Save(v.data());
        seeds["gaps.blk"] = v;
    }
    return seeds;
}

Seeds PictureBlockSeeds()
{
    const std::vector<BYTE> mask = LayoutMask();
    CPicture picture;
    picture.Set(12, "Quorvel", mask.data(), 0);
    picture.SetUseCount(3);
    Bytes v(kPictureBlockSize);
    picture.SaveToBuffer(v.data());
    return {{"layout.blk", v}};
}

Seeds ProgressBlockSeeds()
{
    CPlayerProgress progress;
    progress.NewGame();
    progress.UpgradeBarge();
    progress.AddCarEfficiency(87.5f);
    progress.AddProfit(250);
    progress.AddWaterDrop();
    Bytes v(kProgressBlockSize);
    progress.Save(v.data(), v.data() + v.size());
    return {{"progress.blk", v}};
}

// A whole save body as the play screen lays it out: the clock words, then the blocks of the
// seeds above in their order, then the play screen's 73 words (level 3 in sub-state 2 with
// a sub-state scheduled and a terminated GUID). One at the start of a level, and one with
// a full belt, two vehicles, pending power-ups and a held piece.
Seeds SaveBodySeeds()
{
    const Seeds belt = BeltSeeds(), level = LevelSeeds(), station = StationSeeds(), cheat = CheatSeeds(),
                counter = CounterSeeds(), next = NextPieceSeeds(), city = CitySeeds(), tokens = TokenSeeds(),
                progress = ProgressBlockSeeds(), powerups = PowerupSeeds(), held = HeldPieceSeeds();
    Seeds seeds;
    for (bool bFull : {false, true})
    {
        Bytes v;
        for (uint32_t dw : {40000u, 12000u, 0u})
            Le(v, dw, 4);
        const Bytes* apBlocks[] = {&belt.at(bFull ? "filled.blk" : "empty.blk"), &level.at("casual30.blk"),
                                   &station.at(bFull ? "two.blk" : "one.blk"), &cheat.at("clean.rec"),
                                   &counter.at("plain.rec"), &counter.at("plain.rec"), &counter.at("plain.rec"),
                                   &counter.at("plain.rec"), &next.at("new-game.blk"),
                                   &city.at(bFull ? "later.blk" : "new.blk"),
                                   &tokens.at(bFull ? "full.blk" : "empty.blk"), &progress.at("progress.blk"),
                                   &powerups.at(bFull ? "two.blk" : "empty.blk"),
                                   &held.at(bFull ? "cross.blk" : "none.blk")};
        for (const Bytes* pBlock : apBlocks)
            v.insert(v.end(), pBlock->begin(), pBlock->end());
        uint32_t adw[73] = {};
        adw[0] = 3;
        adw[1] = 4500;
        adw[4] = 1;
        adw[5] = 1;
        adw[6] = 3;
        adw[7] = 25;
        adw[9] = 20;
        adw[22] = 25; // the casual water penalty's start
        adw[23] = 15; // level 3's unfilled-cell penalty start
        adw[37] = 1;
        memcpy(&adw[43], "1A2B3C4D-0000-0000", 19);
        // Playing; the full one with END GAME's game over due in 500 ms.
        adw[60] = 2;
        adw[62] = bFull ? 10 : 0;
        adw[63] = bFull ? 40500 : 0;
        for (uint32_t dw : adw)
            Le(v, dw, 4);
        seeds[bFull ? "playing-full.body" : "playing.body"] = v;
    }
    return seeds;
}

// Train cars behind their type word, as a vehicle's block holds them: grid cars made from
// a layout with pieces placed, rows packed and the timer run, and the plain cars.
Seeds CarBlockSeeds()
{
    Seeds seeds;
    CFuzzEngine engine(ORVF_NOSOUND, 32);
    if (!engine.IsStarted() || !AddTrainCarSets(engine))
        return seeds;
    g_pOrv = engine.Orv();
    g_LevelState.Set(3, kModeCasual);
    g_PictureMgr.Init();
    g_PictureMgr.AddPicture(5, "Seed", LayoutMask().data(), 0);
    CVehicle vehicle;
    vehicle.SetPosition(160, 120);
    auto withType = [](int nType, const Bytes& block) {
        Bytes v(4);
        RezFormat::PutU32(v.data(), (DWORD)nType);
        v.insert(v.end(), block.begin(), block.end());
        return v;
    };
    for (int nDirection : {kDirectionEast, kDirectionWest})
    {
        CTrainCarGrid car;
        if (!car.CreateFromPicture(&vehicle, nDirection == kDirectionEast ? 1 : 3, nDirection, kGridCarHorizontal,
                                   nDirection))
            continue;
        for (int i = 0; i < 20; ++i)
            car.FillNextEmptyCell(false, nullptr, nullptr);
        CPiece* pPiece = CreatePiece(PIECE_CROSS);
        if (!car.PlacePiece(pPiece, car.GetColumnScreenX(6), car.GetRowScreenY(6), true, false))
            DestroyPiece(pPiece);
        car.PackFullRows(false);
        car.StartTimer();
        Bytes block((size_t)car.GetSaveSize());
        if (car.Save(block.data(), block.data() + block.size()))
            seeds[nDirection == kDirectionEast ? "grid-east.blk" : "grid-west.blk"] = withType(kCarTypeGrid, block);
        car.Term();
    }
    const int anPlain[][2] = {{kCarTypeEngine, kDirectionEast}, {kCarTypeCaboose, kDirectionEast},
                              {kCarTypeBox, kDirectionWest}};
    for (const auto& plain : anPlain)
    {
        CTrainCarBox box;
        CTrainCarEngine engineCar;
        CTrainCarCaboose caboose;
        CTrainCarBase* pCar = plain[0] == kCarTypeEngine ? (CTrainCarBase*)&engineCar
                              : plain[0] == kCarTypeBox  ? (CTrainCarBase*)&box
                                                         : (CTrainCarBase*)&caboose;
        Bytes block(kCarBaseBlockWords * 4);
        if (pCar->Init(&vehicle, 2, 3, plain[1]) && pCar->Save(block.data(), block.data() + block.size()))
            seeds["plain-" + std::to_string(plain[0]) + ".blk"] = withType(plain[0], block);
    }
    g_PictureMgr.Term();
    g_pOrv = nullptr;
    return seeds;
}

// Replies as the server echoes them: the requests our scrambler builds.
Seeds ServerReplySeeds()
{
    Seeds seeds;
    char szText[256];
    if (ZorEncBuildRequest("name=Ann&score=1200", szText, (int)sizeof(szText), 0))
        seeds["zorenc1.txt"] = FromText(szText);
    const BYTE abData[] = {1, 2, 3, 250, 0, 77};
    BYTE abBuffer[kSimpBinMaxHeader + sizeof(abData)];
    int nBytes = SimpBinBuildRequest(abData, abBuffer, (int)sizeof(abData), 0);
    if (nBytes > 0)
        seeds["simpbin.bin"] = Bytes(abBuffer, abBuffer + nBytes);
    seeds["plain.txt"] = FromText("OK rank=12");
    return seeds;
}

// Download replies as the puzzle-exchange server writes them: a new puzzle, a withdrawn
// one, skipped indexes, and a status the box refuses.
Seeds ImageGridListSeeds()
{
    std::string strGrid;
    for (int i = 0; i < kPictureMaskSize; ++i)
        strGrid += i % 5 ? "00" : "1A";
    const std::string strNew = "id[1]=7&creator[1]=Ann&imagegrid[1]=" + strGrid + "&disabled[1]=false";
    Seeds seeds;
    seeds["one.txt"] = FromText(("retval=ok&" + strNew).c_str());
    seeds["withdrawn.txt"] = FromText("RETVAL=OK&id[1]=9&creator[1]=Bo&imagegrid[1]=00&disabled[1]=TRUE");
    const std::string strGaps = "retval=ok&id[2]=20&creator[2]=Cy&imagegrid[2]=" + strGrid.substr(0, 40) +
                                "&id[5]=65534&creator[5]=Di&imagegrid[5]=" + strGrid + "&junk=1&id[4000]=1";
    seeds["gaps.txt"] = FromText(strGaps.c_str());
    seeds["refused.txt"] = FromText(("retval=no&" + strNew).c_str());
    // A creator escaped as the submit sends it, and a layout of values without tiles.
    char szCreator[4 * 31 + 1];
    if (EscapeQueryValue("R&D [team] \\ \xC3\xA9=", szCreator, sizeof(szCreator)))
    {
        std::string strHigh;
        for (int i = 0; i < kPictureMaskSize; ++i)
        {
            char szByte[3];
            snprintf(szByte, sizeof(szByte), "%02X", 17 + i);
            strHigh += szByte;
        }
        seeds["escaped.txt"] =
            FromText(("retval=ok&id[1]=8&creator[1]=" + std::string(szCreator) + "&imagegrid[1]=" + strHigh).c_str());
    }
    return seeds;
}

// Leaderboard texts made by the request object's field writer: a fetched board of two
// entries as the server answers it (with ranks), and a local board as the settings store
// keeps it, scrambled.
Seeds LeaderboardReplySeeds()
{
    Seeds seeds;
    CZorServerPost post; // never started: only the field writer is used
    CZorLeaderboardPost writer;
    if (!writer.Init(&post, "lb.example", "/lb", "qv", "1.0", nullptr, nullptr, 0, nullptr, nullptr))
        return seeds;
    const struct
    {
        const char* pszName;
        int nScore;
    } entries[] = {{"Ann & Bo", 125000}, {"Cy", 900}};
    for (int n = 1; n <= 2; ++n)
    {
        writer.AddField(n, "name", entries[n - 1].pszName);
        writer.AddFieldInt(n, "score", entries[n - 1].nScore);
        writer.AddFieldInt(n, "level", 12 - n);
        writer.AddFieldInt(n, "tokens", 3);
        writer.AddFieldInt(n, "efficiency", 87250);
        writer.AddField(n, "details", "none");
        writer.AddField(n, "gameguid", "8F1C2A9E-0B7D-4E21-9C3A-5D6E7F809A1B");
        writer.AddField(n, "installguid", "1A2B3C4D-5E6F-4081-92A3-B4C5D6E7F809");
        writer.AddFieldInt64(n, "progstart", 133000000000000000LL);
        writer.AddFieldInt64(n, "gamestart", 133000000010000000LL);
        writer.AddFieldInt64(n, "gameend", 133000000990000000LL);
        writer.AddFieldBool(n, "demo", false);
        writer.AddFieldInt(n, "successfulpostsdaily", n);
        writer.AddFieldInt(n, "successfulpostsalltime", 0);
    }
    const std::string strFields = writer.GetQuery();
    seeds["getscores.txt"] = FromText(("retval=ok&" + strFields + "rank[1]=4&dailyrank[1]=2").c_str());
    // Details longer than an entry holds, ending in escapes: the board reader cuts them.
    seeds["long-details.txt"] = FromText(("retval=ok&name[1]=Al&score[1]=5&details[1]=" +
                                          std::string(kHighScoreDetailsSize, 'd') + "\\046\\\\&name[2]=Bo&score[2]=4")
                                             .c_str());
    std::string strStored(strFields.size() * 4 + 256, '\0');
    if (ZorEncBuildRequest(strFields.c_str(), &strStored[0], (int)strStored.size(), 0))
        seeds["stored-board.txt"] = FromText(strStored.c_str());
    return seeds;
}

Seeds PostReplySeeds()
{
    Seeds seeds = ServerReplySeeds();
    seeds["ranks.txt"] = FromText("retval=ok&rank[1]=12&dailyrank[1]=3");
    seeds["ok.txt"] = FromText("ok");
    return seeds;
}

// Indexed replies as the content service and the puzzle exchange send them.
Seeds IndexedReplySeeds()
{
    Seeds seeds;
    seeds["content.txt"] =
        FromText("retval=ok&id[1]=100&action[1]=tip&data[1]=a\\046b&id[2]=0x1F&action[2]=news&data[2]=x");
    std::string strGrid;
    for (int i = 0; i < 192; ++i)
        strGrid += "0123456789ABCDEF"[i % 16] + std::string(1, "fedcba9876543210"[i % 16]);
    seeds["puzzles.txt"] = FromText(("retval=ok&id[1]=7&creator[1]=Ann&imagegrid[1]=" + strGrid +
                                     "&id[2]=9&creator[2]=Bo&imagegrid[2]=00&disabled[2]=TRUE")
                                        .c_str());
    seeds["far-indexes.txt"] = FromText("retval=ok&id[1]=1&action[1]=a&id[2000000000]=2&action[2000000000]=b");
    return seeds;
}

bool WriteSeeds(const std::filesystem::path& folder, const char* pszTarget, const Seeds& seeds)
{
    std::filesystem::path dir = folder / pszTarget;
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec))
        if (entry.path().filename().string().rfind("seed-", 0) == 0)
            std::filesystem::remove(entry.path(), ec);
    bool bAll = !seeds.empty();
    for (const auto& seed : seeds)
    {
        if (seed.second.empty())
        {
            fprintf(stderr, "fuzz_seedwriter: %s: seed %s could not be made\n", pszTarget, seed.first.c_str());
            bAll = false;
            continue;
        }
        std::ofstream out(dir / ("seed-" + seed.first), std::ios::binary);
        out.write((const char*)seed.second.data(), (std::streamsize)seed.second.size());
        bAll = bAll && (bool)out;
    }
    if (seeds.empty())
        fprintf(stderr, "fuzz_seedwriter: %s: no seeds\n", pszTarget);
    return bAll;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
        return 2;
    }
    const std::pair<const char*, std::function<Seeds()>> targets[] = {
        {"archive", ArchiveSeeds},
        {"info", InfoSeeds},
        {"control", ControlSeeds},
        {"fixup", FixupSeeds},
        {"image_bmp", BmpSeeds},
        {"image_pcx", [] { return Seeds{{"planes1.pcx", Pcx(1)}, {"planes3.pcx", Pcx(3)}}; }},
        {"image_png", PngSeeds},
        {"image_jpg", JpegSeeds},
        {"image_jp2", Jp2Seeds},
        {"image_tga", [] { return Seeds{{"rgb24.tga", Tga(false)}, {"rle32.tga", Tga(true)}}; }},
        {"image_pid", PidSeeds},
        {"pid_sprite", [] { return Seeds{{"runs-palette.pid", Pid(true, 0)}, {"runs-opaque.pid", Pid(true, -1)}}; }},
        {"wav", WavSeeds},
        {"ogg", OggSeeds},
        {"ani", AniSeeds},
        {"world", WorldSeeds},
        {"saved_state", SavedStateSeeds},
        {"font", FontSeeds},
        {"dialog_templates", DialogSeeds},
        {"water_state", WaterSeeds},
        {"save_game", SaveGameSeeds},
        {"counter_record", CounterSeeds},
        {"sprite_number_record", SpriteNumberSeeds},
        {"cheat_record", CheatSeeds},
        {"level_block", LevelSeeds},
        {"token_block", TokenSeeds},
        {"city_block", CitySeeds},
        {"station_block", StationSeeds},
        {"belt_block", BeltSeeds},
        {"next_piece_block", NextPieceSeeds},
        {"held_piece_block", HeldPieceSeeds},
        {"powerup_block", PowerupSeeds},
        {"save_body", SaveBodySeeds},
        {"palette", PaletteSeeds},
        {"string_table", StringTableSeeds},
        {"preferences", PreferencesSeeds},
        {"picture_db", PictureDbSeeds},
        {"piece_block", PieceBlockSeeds},
        {"grid_block", GridBlockSeeds},
        {"picture_block", PictureBlockSeeds},
        {"progress_block", ProgressBlockSeeds},
        {"car_block", CarBlockSeeds},
        {"server_reply", ServerReplySeeds},
        {"leaderboard_reply", LeaderboardReplySeeds},
        {"post_reply", PostReplySeeds},
        {"indexed_reply", IndexedReplySeeds},
        {"image_grid_list", ImageGridListSeeds},
    };
    bool bAll = true;
    for (const auto& target : targets)
        bAll = WriteSeeds(argv[1], target.first, target.second()) && bAll;
    return bAll ? 0 : 1;
}
