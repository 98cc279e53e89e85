#!/usr/bin/env python3
"""A loopback FTP server for tests: serves --root to one account on
127.0.0.1 at a port the system chooses and prints that port on its first
line. With --stall it accepts connections and never answers."""
import argparse
import logging
import socket
import sys
import time


def stall():
    listener = socket.socket()
    listener.bind(("127.0.0.1", 0))
    listener.listen(8)
    print(listener.getsockname()[1], flush=True)
    held = []
    while True:
        connection, _ = listener.accept()
        held.append(connection)


def serve(root, user, password):
    from pyftpdlib.authorizers import DummyAuthorizer
    from pyftpdlib.handlers import FTPHandler
    from pyftpdlib.servers import FTPServer

    logging.basicConfig(level=logging.CRITICAL)
    authorizer = DummyAuthorizer()
    authorizer.add_user(user, password, root, perm="elradfmwMT")
    handler = FTPHandler
    handler.authorizer = authorizer
    handler.auth_failed_timeout = 0
    server = FTPServer(("127.0.0.1", 0), handler)
    print(server.address[1], flush=True)
    server.serve_forever()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--root")
    parser.add_argument("--user", default="user")
    parser.add_argument("--password", default="")
    parser.add_argument("--stall", action="store_true")
    args = parser.parse_args()
    if args.stall:
        stall()
    else:
        serve(args.root, args.user, args.password)


if __name__ == "__main__":
    sys.exit(main())
