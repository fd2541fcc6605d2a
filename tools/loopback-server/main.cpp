// quorvel-loopback-server: the game's services on 127.0.0.1 for playing and trying by hand.
//   quorvel-loopback-server [--port N] [--tls-port N] [--domain NAME] [--ca-out FILE]
// Prints the routing a client needs (curl's CONNECT_TO entries) and serves until it is
// interrupted. --ca-out writes the CA certificate of this run (PEM) for an https client.
#include "tools/loopback-server/CLoopbackServer.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <unistd.h>

namespace
{
volatile sig_atomic_t g_bStop = 0;

void OnSignal(int)
{
    g_bStop = 1;
}

int Usage()
{
    fprintf(stderr, "usage: quorvel-loopback-server [--port N] [--tls-port N] [--domain NAME] [--ca-out FILE]\n");
    return 2;
}
} // namespace

int main(int argc, char** argv)
{
    int nPort = 0, nTlsPort = 0;
    std::string strDomain = kLoopbackTestDomain, strCaOut;
    for (int i = 1; i < argc; ++i)
    {
        if (i + 1 >= argc)
            return Usage();
        if (strcmp(argv[i], "--port") == 0)
            nPort = atoi(argv[++i]);
        else if (strcmp(argv[i], "--tls-port") == 0)
            nTlsPort = atoi(argv[++i]);
        else if (strcmp(argv[i], "--domain") == 0)
            strDomain = argv[++i];
        else if (strcmp(argv[i], "--ca-out") == 0)
            strCaOut = argv[++i];
        else
            return Usage();
    }
    CLoopbackServer server(strDomain);
    if (!server.Start(nPort, nTlsPort))
    {
        fprintf(stderr, "quorvel-loopback-server: cannot listen on 127.0.0.1 (ports %d, %d)\n", nPort, nTlsPort);
        return 1;
    }
    if (!strCaOut.empty())
        std::ofstream(strCaOut) << server.GetCaPem();
    signal(SIGINT, OnSignal);
    signal(SIGTERM, OnSignal);
    printf("quorvel-loopback-server: http 127.0.0.1:%d, https 127.0.0.1:%d, domain %s\n", server.GetHttpPort(),
           server.GetHttpsPort(), strDomain.c_str());
    printf("connect-to: %s\n", server.GetConnectTo().c_str());
    fflush(stdout);
    while (!g_bStop)
        pause();
    server.Stop();
    return 0;
}
