# Saves an OpenDocument text again with a password, through LibreOffice (UNO).
# Usage: python3 save_with_password.py SOURCE.odt TARGET.odt  (password "secret")
import subprocess, sys, time, uno
from com.sun.star.beans import PropertyValue

def prop(name, value):
    p = PropertyValue(); p.Name = name; p.Value = value; return p

office = subprocess.Popen(['soffice', '--headless', '--invisible', '--norestore',
                           '--accept=socket,host=127.0.0.1,port=2002;urp;'])
resolver = uno.getComponentContext().ServiceManager.createInstanceWithContext('com.sun.star.bridge.UnoUrlResolver', uno.getComponentContext())
for _ in range(60):
    try:
        ctx = resolver.resolve('uno:socket,host=127.0.0.1,port=2002;urp;StarOffice.ComponentContext'); break
    except Exception:
        time.sleep(1)
desktop = ctx.ServiceManager.createInstanceWithContext('com.sun.star.frame.Desktop', ctx)
doc = desktop.loadComponentFromURL(uno.systemPathToFileUrl(sys.argv[1]), '_blank', 0, (prop('Hidden', True),))
doc.storeToURL(uno.systemPathToFileUrl(sys.argv[2]), (prop('FilterName', 'writer8'), prop('Password', 'secret')))
doc.close(True)
desktop.terminate()
office.wait()
