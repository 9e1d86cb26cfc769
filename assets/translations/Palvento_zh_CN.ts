<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN" sourcelanguage="en">
<context>
    <name>AboutDialog</name>
    <message>
        <source>About</source>
        <translation>关于</translation>
    </message>
    <message>
        <source>Version</source>
        <translation>版本</translation>
    </message>
    <message>
        <source>Credits and Acknowledgments</source>
        <translation>致谢</translation>
    </message>
    <message>
        <source>Made by WDX</source>
        <translation>由 WDX 开发</translation>
    </message>
    <message>
        <source>Open logfile location...</source>
        <translation>打开日志文件位置...</translation>
    </message>
    <message>
        <source>Check for Updates</source>
        <translation>检查更新</translation>
    </message>
    <message>
        <source>Built with Open Source:
This software uses the following open-source libraries. Their licenses are provided below for reference.</source>
        <translation>基于开源软件构建：
本软件使用了以下开源库。其许可证附于下方，供您参考。</translation>
    </message>
    <message>
        <source>Checking for Updates...</source>
        <translation>正在检查更新...</translation>
    </message>
    <message>
        <source>A new update is available. Open the downloads page to get the installer?</source>
        <translation>有新的更新可用。要打开下载页面获取安装程序吗？</translation>
    </message>
    <message>
        <source>You&apos;re all set! The latest version is already installed.</source>
        <translation>一切就绪！已安装最新版本。</translation>
    </message>
</context>
<context>
    <name>App</name>
    <message>
        <source>Launch minimized.</source>
        <translation>以最小化方式启动。</translation>
    </message>
    <message>
        <source>Launch with the main window visible.</source>
        <translation>启动时显示主窗口。</translation>
    </message>
    <message>
        <source>Launch maximized.</source>
        <translation>以最大化方式启动。</translation>
    </message>
</context>
<context>
    <name>EyeTracker</name>
    <message>
        <source>Camera access denied. Please go to your System Settings / Privacy and allow Camera access.</source>
        <translation>摄像头访问被拒绝。请前往系统设置 / 隐私，允许访问摄像头。</translation>
    </message>
    <message>
        <source>No camera detected. Please connect a camera or check the current connection.</source>
        <translation>未检测到摄像头。请连接摄像头或检查当前连接。</translation>
    </message>
    <message>
        <source>The selected camera is not available.</source>
        <translation>所选摄像头不可用。</translation>
    </message>
    <message>
        <source>%1 %2 #%3</source>
        <translation>%1 %2 #%3</translation>
    </message>
    <message>
        <source>Make sure that the camera is not locked by another application.</source>
        <translation>请确保摄像头未被其他应用程序占用。</translation>
    </message>
    <message>
        <source>The camera records in an unsupported pixel format 0x%1</source>
        <translation>摄像头使用了不受支持的像素格式 0x%1</translation>
    </message>
    <message>
        <source>Fatal error: Unable to load file %1</source>
        <translation>严重错误：无法加载文件 %1</translation>
    </message>
</context>
<context>
    <name>LivePage</name>
    <message>
        <source>Live charts are not available yet.</source>
        <translation>实时图表暂不可用。</translation>
    </message>
</context>
<context>
    <name>ReportPage</name>
    <message>
        <source>Reports are not available yet.</source>
        <translation>报告功能暂不可用。</translation>
    </message>
</context>
<context>
    <name>QGnomeTheme</name>
    <message>
        <source>&amp;OK</source>
        <translation>确定(&amp;O)</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>取消(&amp;C)</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>关闭(&amp;C)</translation>
    </message>
</context>
<context>
    <name>QPlatformTheme</name>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>&amp;Yes</source>
        <translation>是(&amp;Y)</translation>
    </message>
    <message>
        <source>&amp;No</source>
        <translation>否(&amp;N)</translation>
    </message>
</context>
<context>
    <name>SettingsGroup</name>
    <message>
        <source>Reset</source>
        <translation>重置</translation>
    </message>
</context>
<context>
    <name>SettingsGroupApi</name>
    <message>
        <source>API</source>
        <translation>API</translation>
    </message>
    <message>
        <source>Define an API endpoint to receive HTTP requests when a blink is detected.

This advanced option can be used to implement custom logging and analytics or to control IoT-devices. For example to adjust lighting in a smart home scenario.</source>
        <translation>设置一个 API 端点，在检测到眨眼时接收 HTTP 请求。

此高级选项可用于实现自定义记录和分析，或控制物联网设备，例如在智能家居中调节灯光。</translation>
    </message>
    <message>
        <source>See the documentation</source>
        <translation>查看文档</translation>
    </message>
    <message>
        <source>Configure API Endpoint</source>
        <translation>配置 API 端点</translation>
    </message>
    <message>
        <source>Requests will be logged to:</source>
        <translation>请求将记录到：</translation>
    </message>
    <message>
        <source>API Endpoint</source>
        <translation>API 端点</translation>
    </message>
    <message>
        <source>URL:</source>
        <translation>URL：</translation>
    </message>
    <message>
        <source>Preferred method:</source>
        <translation>首选方法：</translation>
    </message>
    <message>
        <source>Custom HTTP parameters (key: value)</source>
        <translation>自定义 HTTP 参数（键：值）</translation>
    </message>
</context>
<context>
    <name>SettingsGroupBlinkalert</name>
    <message>
        <source>Blink Reminder</source>
        <translation>眨眼提醒</translation>
    </message>
    <message>
        <source>These settings are not available yet.</source>
        <translation>这些设置暂不可用。</translation>
    </message>
</context>
<context>
    <name>SettingsGroupBreakreminder</name>
    <message>
        <source>Break Reminder</source>
        <translation>休息提醒</translation>
    </message>
    <message>
        <source>These settings are not available yet.</source>
        <translation>这些设置暂不可用。</translation>
    </message>
</context>
<context>
    <name>SettingsGroupCameraSharing</name>
    <message>
        <source>Camera Sharing</source>
        <translation>摄像头共享</translation>
    </message>
    <message>
        <source>These settings are not available yet.</source>
        <translation>这些设置暂不可用。</translation>
    </message>
</context>
<context>
    <name>SettingsGroupFacedetection</name>
    <message>
        <source>Face detection</source>
        <translation>人脸检测</translation>
    </message>
    <message>
        <source>These settings are not available yet.</source>
        <translation>这些设置暂不可用。</translation>
    </message>
</context>
<context>
    <name>SettingsGroupGeneral</name>
    <message>
        <source>General Settings</source>
        <translation>常规设置</translation>
    </message>
    <message>
        <source>Language:</source>
        <translation>语言：</translation>
    </message>
    <message>
        <source>Launch when I start my computer:</source>
        <translation>开机时启动：</translation>
    </message>
    <message>
        <source>When clicking X (close window):</source>
        <translation>点击 X（关闭窗口）时：</translation>
    </message>
    <message>
        <source>Minimize to system tray</source>
        <translation>最小化到系统托盘</translation>
    </message>
    <message>
        <source>Exit application completely</source>
        <translation>完全退出应用程序</translation>
    </message>
    <message>
        <source>Automatically check for updates on startup</source>
        <translation>启动时自动检查更新</translation>
    </message>
</context>
<context>
    <name>main</name>
    <message>
        <source>Live</source>
        <translation>实时</translation>
    </message>
    <message>
        <source>History</source>
        <translation>历史</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>设置</translation>
    </message>
    <message>
        <source>Stop Camera</source>
        <translation>停止摄像头</translation>
    </message>
    <message>
        <source>Start Camera</source>
        <translation>启动摄像头</translation>
    </message>
    <message>
        <source>Show</source>
        <translation>显示</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>帮助</translation>
    </message>
    <message>
        <source>About</source>
        <translation>关于</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>退出</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>退出</translation>
    </message>
    <message>
        <source>A new update is available. Download the installer from our website.</source>
        <translation>有新的更新可用。请从我们的网站下载安装程序。</translation>
    </message>
    <message>
        <source>Open downloads page</source>
        <translation>打开下载页面</translation>
    </message>
    <message>
        <source>Remind me later</source>
        <translation>稍后提醒</translation>
    </message>
    <message>
        <source>Menu</source>
        <translation>菜单</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>错误</translation>
    </message>
</context>
<context>
    <name>Producer</name>
    <message>
        <source>Blink tracking is paused while %1 is active.</source>
        <translation>%1 处于活动状态时，眨眼跟踪已暂停。</translation>
    </message>
    <message>
        <source>Camera</source>
        <translation>摄像头</translation>
    </message>
    <message>
        <source>CPU</source>
        <translation>CPU</translation>
    </message>
    <message>
        <source>API endpoint: </source>
        <translation>API 端点：</translation>
    </message>
</context>
</TS>
