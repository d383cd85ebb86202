// Runs a command while a test HTTP server answers on 127.0.0.1, for tests
// that run a program as a user does:
//   http-test-server ok|notfound BODY COMMAND [ARGUMENT...]
// Every "%URL%" in the arguments becomes the server's address of
// "hola.txt"; the server answers 200 with BODY or 404. Exits with the
// command's status (127 when it cannot be run, 2 for a bad command line).
#include <cstdio>
#include <cstring>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>
#include "testsupport/http_server.h"

namespace {

std::string withUrl(std::string argument, const std::string& url) {
    for (size_t at; (at = argument.find("%URL%")) != std::string::npos;) argument.replace(at, 5, url);
    return argument;
}

int runCommand(char** command, const std::string& url) {
    std::vector<std::string> arguments;
    for (char** a = command; *a; ++a) arguments.push_back(withUrl(*a, url));
    std::vector<char*> argv;
    for (std::string& a : arguments) argv.push_back(a.data());
    argv.push_back(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        execvp(argv[0], argv.data());
        std::fprintf(stderr, "http-test-server: cannot run %s: %s\n", argv[0], std::strerror(errno));
        _exit(127);
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child) return 127;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace

int main(int argc, char** argv) {
    const bool ok = argc >= 4 && std::strcmp(argv[1], "ok") == 0;
    if (argc < 4 || (!ok && std::strcmp(argv[1], "notfound") != 0)) {
        std::fprintf(stderr, "usage: http-test-server ok|notfound BODY COMMAND [ARGUMENT...]\n");
        return 2;
    }
    using testsupport::HttpServer;
    HttpServer server(ok ? HttpServer::Answer::kOk : HttpServer::Answer::kNotFound, argv[2]);
    if (!server.listening()) {
        std::fprintf(stderr, "http-test-server: cannot listen on 127.0.0.1\n");
        return 2;
    }
    return runCommand(argv + 3, server.url("hola.txt"));
}
