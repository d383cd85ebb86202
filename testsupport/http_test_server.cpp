// Runs a command while a test HTTP server answers on 127.0.0.1, for tests
// that run a program as a user does:
//   http-test-server ok|notfound|silent|endless|trickle|redirect BODY COMMAND [ARGUMENT...]
// Every "%URL%" in the arguments becomes the server's address of
// "hola.txt", every "%SERVER%" its address without a path
// ("http://127.0.0.1:PORT"); the server answers as HttpServer does (200 with
// BODY, 404, nothing, BODY over and over without end, BODY a byte at a
// time, or 302 to the address BODY). When the command
// has ended, "http-test-server: N requests" goes to standard error. Exits
// with the command's status (127 when it cannot be run, 2 for a bad command
// line).
#include <cstdio>
#include <cstring>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>
#include "testsupport/http_server.h"

namespace {

using testsupport::HttpServer;

std::string replaced(std::string argument, const std::string& mark, const std::string& by) {
    for (size_t at; (at = argument.find(mark)) != std::string::npos;) argument.replace(at, mark.size(), by);
    return argument;
}

int runCommand(char** command, const HttpServer& server) {
    std::vector<std::string> arguments;
    const std::string url = server.url("hola.txt");
    const std::string base = url.substr(0, url.rfind('/'));
    for (char** a = command; *a; ++a) arguments.push_back(replaced(replaced(*a, "%URL%", url), "%SERVER%", base));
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

bool answerNamed(const char* name, HttpServer::Answer* answer) {
    const struct {
        const char* name;
        HttpServer::Answer answer;
    } kAnswers[] = {{"ok", HttpServer::Answer::kOk},           {"notfound", HttpServer::Answer::kNotFound},
                    {"silent", HttpServer::Answer::kSilent},   {"endless", HttpServer::Answer::kEndless},
                    {"trickle", HttpServer::Answer::kTrickle}, {"redirect", HttpServer::Answer::kRedirect}};
    for (const auto& a : kAnswers) {
        if (std::strcmp(name, a.name) != 0) continue;
        *answer = a.answer;
        return true;
    }
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    HttpServer::Answer answer = HttpServer::Answer::kOk;
    if (argc < 4 || !answerNamed(argv[1], &answer)) {
        std::fprintf(stderr,
                     "usage: http-test-server ok|notfound|silent|endless|trickle|redirect BODY COMMAND "
                     "[ARGUMENT...]\n");
        return 2;
    }
    HttpServer server(answer, argv[2]);
    if (!server.listening()) {
        std::fprintf(stderr, "http-test-server: cannot listen on 127.0.0.1\n");
        return 2;
    }
    const int status = runCommand(argv + 3, server);
    std::fprintf(stderr, "http-test-server: %zu requests\n", server.requests().size());
    return status;
}
